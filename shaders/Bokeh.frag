// Components arrive as B, G, R, A.
uniform sampler2D source;
uniform float iBokehSize;
uniform float iBokehAmount;
uniform float iDimX;
uniform float iDimY;
uniform float fHalf;  // a field pass over a field-split source: 1 reads the left half, 2 the right

const float GOLDEN_ANGLE = 2.39996323;
const int SAMPLES = 50;
// A boost beyond this keeps every weight finite; the result is already the limit where only the
// brightest samples count.
const float MAX_BOOST = 1.0e30;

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
    if (fHalf == 1.0 || fHalf == 2.0) {
        float halfTexel = 0.5 / float(textureSize(source, 0).x);
        p.x = clamp(Mirror(p.x) * 0.5, halfTexel, 0.5 - halfTexel) + (fHalf == 2.0 ? 0.5 : 0.0);
        bias = -16.0;
    }
    return texture2D(source, p, bias).rgb;
}

void main()
{
    // The spiral is measured in the frame's or the field's own coordinates.
    vec2 uv = gl_TexCoord[0].st;
    if (fHalf == 1.0) uv.x = uv.x * 2.0;
    else if (fHalf == 2.0) uv.x = uv.x * 2.0 - 1.0;
    float r = iBokehSize / 100.0 * 3.0;
    // A negative boost would let the weights cancel to 0; it counts as none.
    float a = clamp(iBokehAmount / 100.0 * 80.0, 0.0, MAX_BOOST);
    vec2 step = vec2(iDimY / iDimX, 1.0) * r * 0.002;
    vec3 acc = vec3(0.0);
    vec3 weights = vec3(0.0);
    float rho = 1.0;
    float theta = 0.0;
    for (int i = 0; i < SAMPLES; ++i) {
        rho += 1.0 / rho;
        vec2 offset = (rho - 1.0) * vec2(cos(theta), sin(theta));
        vec3 c = Read(uv + step * offset);
        c = c * c * 1.4;
        vec3 c2 = c * c;
        vec3 c4 = c2 * c2;
        vec3 w = 5.0 + c4 * c4 * c * a;
        acc += c * w;
        weights += w;
        theta += GOLDEN_ANGLE;
    }
    gl_FragColor = vec4(acc / weights, 1.0);
}
