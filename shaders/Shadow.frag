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

// Tap spacing in texture units, whatever the texture's size.
const float TAP = 1.0 / 512.0;

vec2 FieldPoint(vec2 p)
{
    if (fCurFrame == 1.0) p.x = p.x / 2.0;
    else if (fCurFrame == 2.0) p.x = p.x / 2.0 + 0.5;
    return p;
}

// Alpha at s, or its Gaussian-weighted mean over 9 x 9 taps. Below a sigma whose off-centre
// weights all vanish in float the shadow is hard, which is the blur's own limit.
float ShadowAlpha(vec2 s)
{
    float sigma = dblSoftness / 25.0;
    float twoSigma2 = 2.0 * sigma * sigma;
    if (dblSoftness == 0.0 || twoSigma2 < 1.0e-6) return texture2D(source, s).a;
    float sum = 0.0;
    float weights = 0.0;
    for (int i = 0; i < 9; ++i) {
        float di = float(i - 4);
        for (int j = 0; j < 9; ++j) {
            float dj = float(j - 4);
            float w = exp(-di * di / twoSigma2) * exp(-dj * dj / twoSigma2);
            sum += texture2D(source, s + vec2(di, dj) * TAP).a * w;
            weights += w;
        }
    }
    return sum / weights;
}

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    vec2 size = vec2(textureSize(source, 0));
    vec2 s = FieldPoint(vec2(uv.x - dblShdwX / (3.0 * size.x), uv.y + dblShdwY / (3.0 * size.y)));
    uv = FieldPoint(uv);
    vec4 col = texture2D(source, uv);
    float a = col.a;
    float sh = ShadowAlpha(s) * valColA;
    float k = clamp((1.0 - a) * sh, 0.0, 1.0);
    vec3 c = clamp(col.rgb * a, 0.0, 1.0) + k * vec3(valColB, valColG, valColR);
    gl_FragColor = vec4(c, clamp(a + sh, 0.0, 1.0));
}
