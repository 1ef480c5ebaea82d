// The picture keeps its colour; its alpha becomes the mask's first channel. The threshold
// matte's text with the spiral's directions given: spiralAt[i] = sqrt(i / 150) (cos a, sin a),
// a = i times the golden angle, the same for every pixel.
uniform sampler2D source;
uniform sampler2D texMsk;
uniform float fSoft;      // 0..100
uniform float fCurFrame;  // field code 0, 1, 2; plus 100 to invert the mask
uniform vec2 spiralAt[150];

// Mirrored repeat of x onto 0..1, exact within 0..2.
float Mirror(float x)
{
    float m = mod(x, 2.0);
    return m > 1.0 ? 2.0 - m : m;
}

// The mask's colour at q in the frame's or the field's own coordinates. A field mirrors q at its
// own edges, as the texture does at a frame's, and stays half a texel clear of the other half.
vec3 MaskAt(vec2 q, float code)
{
    // One fetch for a frame and a field: a fetch in each branch costs two where both sides
    // of a branch run. The field's bias, far below any level, reads level 0 as textureLod
    // at 0 would.
    float bias = 0.0;
    if (code == 1.0 || code == 2.0) {
        float halfTexel = 0.5 / float(textureSize(texMsk, 0).x);
        q.x = clamp(Mirror(q.x) * 0.5, halfTexel, 0.5 - halfTexel) + (code == 2.0 ? 0.5 : 0.0);
        bias = -16.0;
    }
    return texture2D(texMsk, q, bias).rgb;
}

// 150 samples on a golden-angle spiral of radius r (the picture's own units). The sum starts at
// 0.5, which lifts the result by 0.5 / 150.
vec3 spiral(vec2 c, float r, float code)
{
    vec3 acc = vec3(0.5);
    for (int i = 0; i < 150; i++) {
        acc += MaskAt(c + r * spiralAt[i], code);
    }
    return acc / 150.0;
}

void main()
{
    float code = fCurFrame;
    bool invert = false;
    if (code >= 100.0) {
        code -= 100.0;
        invert = true;
    }
    vec2 uv = gl_TexCoord[0].st;
    vec2 p = uv;
    vec2 q = vec2(uv.x, 1.0 - uv.y);  // the mask is read upside down
    if (code == 1.0) p.x = p.x / 2.0;
    else if (code == 2.0) p.x = p.x / 2.0 + 0.5;
    vec4 col = texture2D(source, p);
    float m = fSoft > 0.0 ? spiral(q, 0.04 * fSoft / 100.0, code).r : MaskAt(q, code).r;
    if (invert) m = 1.0 - m;
    gl_FragColor = vec4(col.rgb, m);
}
