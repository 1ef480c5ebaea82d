// Edge-preserving (bilateral) smoothing over a 15 x 15 sample window that is fixed in texture
// coordinates, mixed with the source by a strength in percent.
uniform sampler2D source;
uniform float iAmount;  // percent
uniform float curTime;
uniform float iDimX;
uniform float iDimY;

const float sigmaS = 0.3;
const float sigmaC = 0.1;
const float stepW = 0.6 / 14.0;  // between samples, texture units

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    float k = 0.5 * stepW * stepW / (sigmaS * sigmaS);
    // A per-pixel jitter of the sample grid.
    float o = fract(sin(dot(gl_FragCoord.xyz, vec3(12.9898, 78.233, 151.7182))) * 43758.5453);
    vec3 m = texture2D(source, uv).xyz;
    vec3 sum = vec3(0.0);
    float total = 0.0;
    for (int i = -7; i <= 7; ++i) {
        for (int j = -7; j <= 7; ++j) {
            vec2 at = uv + (vec2(float(i), float(j)) + o - 0.5) * stepW;
            // The jitter makes the coordinates jump from pixel to pixel, which would pick coarser
            // mipmap levels; the bias keeps every read on the full-size picture.
            vec3 s = texture2D(source, at, -32.0).xyz;
            vec3 d = s - m;
            float w = exp(-float(i * i + j * j) * k) * exp(-dot(d, d) / (2.0 * sigmaC * sigmaC));
            sum += w * s;
            total += w;
        }
    }
    // Where every weight underflows to 0 the centre value stands.
    vec3 r = total > 0.0 ? sum / total : m;
    gl_FragColor = vec4(m + (r - m) * iAmount / 100.0, 1.0);
}
