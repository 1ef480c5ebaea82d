// Components arrive as B, G, R, A.
uniform sampler2D source;
uniform float dblSoftness;
uniform float dblShdwX;
uniform float dblShdwY;
uniform float valColR;
uniform float valColG;
uniform float valColB;
uniform float valColA;
uniform float fCurFrame;

// Tap spacing in the frame's or the field's own units, whatever its size.
const float TAP = 1.0 / 512.0;

// Mirrored repeat of x onto 0..1, exact within 0..2.
float Mirror(float x)
{
    float m = mod(x, 2.0);
    return m > 1.0 ? 2.0 - m : m;
}

// The alpha at p in the frame's or the field's own coordinates. A field mirrors p at its own
// edges, as the texture does at a frame's, and stays half a texel clear of the other half.
float AlphaAt(vec2 p)
{
    // One fetch for a frame and a field: a fetch in each branch costs two where both sides
    // of a branch run. The field's bias, far below any level, reads level 0 as textureLod
    // at 0 would.
    float bias = 0.0;
    if (fCurFrame == 1.0 || fCurFrame == 2.0) {
        float halfTexel = 0.5 / float(textureSize(source, 0).x);
        p.x = clamp(Mirror(p.x) * 0.5, halfTexel, 0.5 - halfTexel) + (fCurFrame == 2.0 ? 0.5 : 0.0);
        bias = -16.0;
    }
    return texture2D(source, p, bias).a;
}

// Alpha at s, or its Gaussian-weighted mean over 9 x 9 taps. Below a sigma whose off-centre
// weights all vanish in float the shadow is hard, which is the blur's own limit.
float ShadowAlpha(vec2 s)
{
    float sigma = dblSoftness / 25.0;
    float twoSigma2 = 2.0 * sigma * sigma;
    if (dblSoftness == 0.0 || twoSigma2 < 1.0e-6) return AlphaAt(s);
    float sum = 0.0;
    float weights = 0.0;
    for (int i = 0; i < 9; ++i) {
        float di = float(i - 4);
        for (int j = 0; j < 9; ++j) {
            float dj = float(j - 4);
            float w = exp(-di * di / twoSigma2) * exp(-dj * dj / twoSigma2);
            sum += AlphaAt(s + vec2(di, dj) * TAP) * w;
            weights += w;
        }
    }
    return sum / weights;
}

void main()
{
    // The shift is in thirds of the frame's or the field's own texels.
    vec2 uv = gl_TexCoord[0].st;
    vec2 size = vec2(textureSize(source, 0));
    if (fCurFrame == 1.0 || fCurFrame == 2.0) size.x = size.x / 2.0;
    vec2 s = vec2(uv.x - dblShdwX / (3.0 * size.x), uv.y + dblShdwY / (3.0 * size.y));
    if (fCurFrame == 1.0) uv.x = uv.x / 2.0;
    else if (fCurFrame == 2.0) uv.x = uv.x / 2.0 + 0.5;
    vec4 col = texture2D(source, uv);
    float a = col.a;
    float sh = ShadowAlpha(s) * valColA;
    float k = clamp((1.0 - a) * sh, 0.0, 1.0);
    vec3 c = clamp(col.rgb * a, 0.0, 1.0) + k * vec3(valColB, valColG, valColR);
    gl_FragColor = vec4(c, clamp(a + sh, 0.0, 1.0));
}
