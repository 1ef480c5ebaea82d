// The spot blur's text with the spiral's directions given (spiralAt[i] = sqrt(i / 200) (cos a,
// sin a), a = i times the golden angle) and the spiral left out where the mix gives it no
// weight. Components arrive as B, G, R, A.
uniform sampler2D source;
uniform float fSoftness;
uniform float fBlend;
uniform float fCenterX;
uniform float fCenterY;
uniform float fRadius;
uniform float fAspect;
uniform float fReverse;
uniform float fCurFrame;
uniform vec2 spiralAt[200];

const int SAMPLES = 200;

// 1 well inside the ellipse, 0 at and beyond its edge, a smooth step across the soft band; a
// softness of 0 is a hard edge. uv is in the frame's or the field's own coordinates, so both
// fields show the ellipse of the frame. An aspect of 0 counts as the smallest positive one.
float Inside(vec2 uv)
{
    float aspect = max(abs(fAspect), 1.0e-6);
    vec2 d = vec2((uv.x - 0.5 - fCenterX) * 1.77777777 / aspect, uv.y - 0.5 - fCenterY);
    float dist = length(d);
    if (fSoftness == 0.0) return dist < fRadius ? 1.0 : 0.0;
    float s = clamp((dist - fRadius) / -fSoftness, 0.0, 1.0);
    return s * s * (3.0 - 2.0 * s);
}

// Mirrored repeat of x onto 0..1, exact within 0..2.
float Mirror(float x)
{
    float m = mod(x, 2.0);
    return m > 1.0 ? 2.0 - m : m;
}

// The colour at p in the frame's or the field's own coordinates. A field mirrors p at its own
// edges, as the texture does at a frame's, and stays half a texel clear of the other half.
vec3 Read(vec2 p)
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
    return texture2D(source, p, bias).rgb;
}

// A golden-angle spiral of samples out to `radius` (the picture's own units). The accumulator
// starts at 0.5, which lifts the result by 0.5 / 200.
vec3 SpiralBlur(vec2 uv, float radius)
{
    vec3 acc = vec3(0.5);
    for (int i = 0; i < SAMPLES; ++i) {
        acc += Read(uv + radius * spiralAt[i]);
    }
    return acc / float(SAMPLES);
}

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    float inside = Inside(uv);
    vec3 base = Read(uv);
    // A weight of 0 leaves the sharp picture exactly.
    float weight = fReverse == 0.0 ? inside : 1.0 - inside;
    vec3 c = base;
    if (weight != 0.0) {
        vec3 blurred = SpiralBlur(uv, 0.08 * fBlend);
        c = fReverse == 0.0 ? mix(base, blurred, inside) : mix(blurred, base, inside);
    }
    gl_FragColor = vec4(c, 1.0);
}
