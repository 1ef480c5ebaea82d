// Transitions from tex1 (progress 0) to tex2 (progress 1). Components arrive as B, G, R, A.
uniform sampler2D tex1;
uniform sampler2D tex2;
uniform float fAlphaConst;
uniform int iMode;

// 50 samples on a golden-angle spiral of radius r (texture units). The sum starts at 0.5, which
// lifts every channel of the result by 0.01.
vec4 spiral(sampler2D t, vec2 c, float r)
{
    vec4 acc = vec4(0.5);
    for (int i = 0; i < 50; i++) {
        float fi = float(i);
        float angle = fi * 2.399963229728653;
        float d = sqrt(fi / 50.0) * r;
        acc += texture2D(t, c + d * vec2(cos(angle), sin(angle)));
    }
    return acc / 50.0;
}

// t * t * (3 - 2t) with t clamped, written out so that equal edges cannot divide by zero.
float smooth01(float t)
{
    t = clamp(t, 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    float f = fAlphaConst;

    if (iMode >= 6 && iMode <= 16) {
        // Zooms and shifts read outside 0..1; the mirrored wrap supplies the picture there.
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
        // Blur size 6 x 0.01.
        gl_FragColor = (1.0 - f) * spiral(tex1, p, 0.06 * f) + f * spiral(tex2, p1, 0.06 * (1.0 - f));
        return;
    }

    vec4 c1 = texture2D(tex1, uv);
    vec4 c2 = texture2D(tex2, uv);
    c1 = vec4(c1.rgb * c1.a, 1.0);
    c2 = vec4(c2.rgb * c2.a, 1.0);

    if (iMode == 1) {
        gl_FragColor = c1 * min(2.5 * (1.0 - f), 1.0) + c2 * f;
    } else if (iMode == 2) {
        gl_FragColor = c1 * min(2.0 * (1.0 - f), 1.0) + c2 * min(2.0 * f, 1.0);
    } else if (iMode == 3) {
        if (f > 0.5) gl_FragColor = c2 + min(2.0 * (1.0 - f), 1.0);
        else gl_FragColor = c1 + min(2.0 * f, 1.0);
    } else if (iMode == 4) {
        float k = f > 0.5 ? min(2.0 * (1.0 - f), 1.0) : min(2.0 * f, 1.0);
        vec3 c = f > 0.5 ? c2.rgb : c1.rgb;
        gl_FragColor = vec4(c - k, 1.0 + k);
    } else if (iMode == 5) {
        float d0 = distance(uv, vec2(0.5));
        float dp = distance(vec2(0.5), vec2(f));
        float z = -5.0 * sin(2.0 * f);
        float s = smooth01((0.7 - dp) / 0.7);
        float intensity = (1.0 + (2.0 * d0 - 1.0) * z) * 0.5 * s * s * s;
        float m = smooth01((f - 0.15) / 0.7);
        // The flash colour in B, G, R order of the buffers.
        gl_FragColor = c1 * (1.0 - m) + c2 * m + intensity * vec4(1.0, 0.8, 0.3, 1.0);
    } else {
        // Style 0, and any style number outside 0..16.
        gl_FragColor = vec4(c1.rgb * (1.0 - f) + c2.rgb * f, 1.0);
    }
}
