// Components arrive as B, G, R, A.
uniform sampler2D source;
uniform float iBokehSize;
uniform float iBokehAmount;
uniform float iDimX;
uniform float iDimY;

const float GOLDEN_ANGLE = 2.39996323;
const int SAMPLES = 50;
// A boost beyond this keeps every weight finite; the result is already the limit where only the
// brightest samples count.
const float MAX_BOOST = 1.0e30;

void main()
{
    vec2 uv = gl_TexCoord[0].st;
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
        vec3 c = texture2D(source, uv + step * offset).rgb;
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
