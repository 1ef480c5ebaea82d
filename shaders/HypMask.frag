// The picture keeps its colour; its alpha becomes a threshold matte of the mask's alpha.
uniform sampler2D source;
uniform sampler2D texMsk;
uniform float fProgress;  // percent
uniform float fSoft;
uniform float isReverse;
uniform float isInverted;
uniform float fCurFrame;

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
    if (fCurFrame == 1.0 || fCurFrame == 2.0) {
        float halfTexel = 0.5 / float(textureSize(texMsk, 0).x);
        p.x = clamp(Mirror(p.x) * 0.5, halfTexel, 0.5 - halfTexel) + (fCurFrame == 2.0 ? 0.5 : 0.0);
        bias = -16.0;
    }
    return texture2D(texMsk, p, bias).a;
}

// 0 below the band, 1 above it, rising from the level to half the band's width above it. With
// no band (fSoft 0) the edge is hard and a mask value on the level gives 0, the limit from below;
// 1e-5 absorbs the rounding between the 8-bit mask and the level, far below one mask step.
float key(vec2 p)
{
    float level = min(fProgress / 100.0, 1.0);
    if (isReverse != 0.0) level = 1.0 - level;
    float range = fSoft / 125.0;
    float m = MaskAlpha(p);
    if (range == 0.0) return m > level + 1.0e-5 ? 1.0 : 0.0;
    if (m < level - range) return 0.0;
    if (m > level + range) return 1.0;
    return range > 0.0 ? clamp((m - level) / (0.5 * range), 0.0, 1.0) : 0.0;
}

void main()
{
    // The taps are spaced in texels of the mask actually bound, a field's in its own half; uv is
    // in the frame's or the field's own coordinates.
    vec2 resolution = max(vec2(textureSize(texMsk, 0)), vec2(1.0));
    if (fCurFrame == 1.0 || fCurFrame == 2.0) resolution.x = resolution.x / 2.0;
    vec2 uv = gl_TexCoord[0].st;
    vec2 p = uv;
    if (fCurFrame == 1.0) p.x = p.x / 2.0;
    else if (fCurFrame == 2.0) p.x = p.x / 2.0 + 0.5;

    // Five taps on the diagonal, widest at fSoft 64.
    float d = min(fSoft / 64.0, 1.0);
    vec2 off1 = 1.3846153846 * vec2(d) / resolution;
    vec2 off2 = 3.2307692308 * vec2(d) / resolution;
    float k = 0.2270270270 * key(uv)
        + 0.3162162162 * (key(uv + off1) + key(uv - off1))
        + 0.0702702703 * (key(uv + off2) + key(uv - off2));
    if (isInverted != 0.0) k = 1.0 - k;
    gl_FragColor = vec4(texture2D(source, p).rgb, k);
}
