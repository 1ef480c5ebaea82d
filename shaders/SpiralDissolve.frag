// The spiral-blur dissolves and zooms of the two-picture transition (styles 6 to 16) with the
// spiral's sample directions given: spiralAt[i] = sqrt(i / 50) (cos a, sin a), a = i times the
// golden angle, the same for every pixel. Components arrive as B, G, R, A.
uniform sampler2D tex1;
uniform sampler2D tex2;
uniform float fAlphaConst;
uniform int iMode;
uniform vec2 spiralAt[50];

// 50 samples on the spiral of radius r (texture units). The sum starts at 0.5, which lifts every
// channel of the result by 0.01.
vec4 spiral(sampler2D t, vec2 c, float r)
{
    vec4 acc = vec4(0.5);
    for (int i = 0; i < 50; i++) {
        acc += texture2D(t, c + r * spiralAt[i]);
    }
    return acc / 50.0;
}

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    float f = fAlphaConst;
    float g = 0.5 - 0.5 * f;
    vec2 p = uv;
    vec2 p1 = uv;
    if (iMode == 7) { p = uv * (1.0 - 0.5 * f) + 0.25 * f; p1 = uv * (0.5 + 0.5 * f) + (0.25 - 0.25 * f); }
    else if (iMode == 8) { p = uv * (1.0 + 0.5 * f) - 0.25 * f; p1 = uv * (1.5 - 0.5 * f) - (0.25 - 0.25 * f); }
    else if (iMode == 9) { p = vec2(uv.x + 0.5 * f, uv.y); p1 = vec2(uv.x - g, uv.y); }
    else if (iMode == 10) { p = vec2(uv.x - 0.5 * f, uv.y); p1 = vec2(uv.x + g, uv.y); }
    else if (iMode == 11) { p = vec2(uv.x, uv.y + 0.5 * f); p1 = vec2(uv.x, uv.y - g); }
    else if (iMode == 12) { p = vec2(uv.x, uv.y - 0.5 * f); p1 = vec2(uv.x, uv.y + g); }
    else if (iMode == 13) { p = uv + vec2(0.5 * f, -0.5 * f); p1 = uv + vec2(-g, g); }
    else if (iMode == 14) { p = uv + vec2(-0.5 * f, -0.5 * f); p1 = uv + vec2(g, g); }
    else if (iMode == 15) { p = uv + vec2(-0.5 * f, 0.5 * f); p1 = uv + vec2(g, -g); }
    else if (iMode == 16) { p = uv + vec2(0.5 * f, 0.5 * f); p1 = uv + vec2(-g, -g); }
    gl_FragColor = (1.0 - f) * spiral(tex1, p, 0.06 * f) + f * spiral(tex2, p1, 0.06 * (1.0 - f));
}
