// Shows tex2 where the key is 1 and tex1 where it is 0; the key comes from the alpha of texMsk.
uniform sampler2D tex1;
uniform sampler2D tex2;
uniform sampler2D texMsk;
uniform float iCurFrame;
uniform float fProgress;  // 0..255, the mask-alpha scale
uniform float fSoft;

// Mirrored repeat of x onto 0..1, exact within 0..2.
float Mirror(float x)
{
    float m = mod(x, 2.0);
    return m > 1.0 ? 2.0 - m : m;
}

// The mask's alpha at p in the frame's or the field's own coordinates. A field mirrors p at its
// own edges, as the texture does at a frame's, and stays half a texel clear of the other half.
float MaskAlpha(vec2 p)
{
    // One fetch for a frame and a field: a fetch in each branch costs two where both sides
    // of a branch run. The field's bias, far below any level, reads level 0 as textureLod
    // at 0 would.
    float bias = 0.0;
    if (iCurFrame == 1.0 || iCurFrame == 2.0) {
        float halfTexel = 0.5 / float(textureSize(texMsk, 0).x);
        p.x = clamp(Mirror(p.x) * 0.5, halfTexel, 0.5 - halfTexel) + (iCurFrame == 2.0 ? 0.5 : 0.0);
        bias = -16.0;
    }
    return texture2D(texMsk, p, bias).a;
}

// 0 below the band, 1 above it, rising from the level to half the band's width above it. With
// no band (fSoft 0) the edge is hard and a mask value on the level gives 0, the limit from below;
// 1e-5 absorbs the rounding between the 8-bit mask and the level, far below one mask step.
float key(vec2 p)
{
    float level = fProgress / 255.0;
    float range = fSoft / 125.0;
    float m = MaskAlpha(p);
    if (range == 0.0) return m > level + 1.0e-5 ? 1.0 : 0.0;
    if (m < level - range) return 0.0;
    if (m > level + range) return 1.0;
    return range > 0.0 ? clamp((m - level) / (0.5 * range), 0.0, 1.0) : 0.0;
}

void main()
{
    // uv is in the frame's or the field's own coordinates.
    vec2 uv = gl_TexCoord[0].st;
    vec2 p = uv;
    if (iCurFrame == 1.0) p.x = p.x / 2.0;
    else if (iCurFrame == 2.0) p.x = p.x / 2.0 + 0.5;
    vec4 c1 = texture2D(tex1, p);
    vec4 c2 = texture2D(tex2, p);

    // Five taps on the diagonal, spaced for a 640 x 480 reference picture (or field); widest at
    // fSoft 64.
    float d = min(fSoft / 64.0, 1.0);
    vec2 off1 = 1.3846153846 * vec2(d) / vec2(640.0, 480.0);
    vec2 off2 = 3.2307692308 * vec2(d) / vec2(640.0, 480.0);
    float k = 0.2270270270 * key(uv)
        + 0.3162162162 * (key(uv + off1) + key(uv - off1))
        + 0.0702702703 * (key(uv + off2) + key(uv - off2));
    gl_FragColor = c1 * (1.0 - k) + c2 * k;
}
