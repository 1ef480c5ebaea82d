// Components arrive as B, G, R, A; the brightness weights are taken over channels 0, 1, 2 as they
// stand. The source is read at window positions: (iDimX, iDimY) is the target area they span.
uniform sampler2D source;
uniform float iCrosshDens;
uniform float iLineSize;
uniform float iDimX;
uniform float iDimY;
uniform float shiftX;
uniform float fHalf;  // a field pass over a field-split source: 1 reads the left half, 2 the right

// Spacings up to this draw every pixel on every line, the limit of the lines closing up (and the
// value for 0 and negative spacings, for which the remainder has no meaning).
const float MIN_SPACING = 1.0e-6;

float Luma(vec3 c)
{
    return dot(c, vec3(0.2126, 0.7152, 0.0722));
}

// Mirrored repeat of x onto 0..1, exact within 0..2.
float Mirror(float x)
{
    float m = mod(x, 2.0);
    return m > 1.0 ? 2.0 - m : m;
}

// The texel at p in the frame's or the field's own coordinates. A field mirrors p at its own
// edges, as the texture does at a frame's, and stays half a texel clear of the other half.
vec4 Read(vec2 p)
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
    return texture2D(source, p, bias);
}

float LumaAt(vec2 xy, vec2 res)
{
    return Luma(Read(xy / res).rgb);
}

// Distance from the last line before v, along the diagonal coordinate v.
float Phase(float v)
{
    if (iCrosshDens <= MIN_SPACING) return 0.0;
    return v - iCrosshDens * floor(v / iCrosshDens);
}

void main()
{
    vec2 xy = gl_FragCoord.xy - vec2(shiftX, 0.0);
    vec2 res = vec2(iDimX, iDimY);
    vec4 t = Read(xy / res);
    float b = Luma(t.rgb);
    float lo = min(t.r, min(t.g, t.b));
    float hi = max(t.r, max(t.g, t.b));
    if (hi - lo > 0.1) t = t / hi;
    else t.rgb = vec3(1.0);

    float x = gl_FragCoord.x;
    float y = gl_FragCoord.y;
    float D = iCrosshDens;
    float L = iLineSize;
    vec3 ink = vec3(1.0);
    if (b < 0.8 && Phase(x + y) <= L) ink = 0.8 * t.rgb;
    if (b < 0.6 && Phase(x - y) <= L) ink = 0.6 * t.rgb;
    if (b < 0.3 && Phase(x + y - 0.5 * D) <= L) ink = 0.3 * t.rgb;
    if (b < 0.15 && Phase(x - y - 0.5 * D) <= L) ink = vec3(0.0);

    float gx = -LumaAt(xy + vec2(-1.0, -1.0), res) - 2.0 * LumaAt(xy + vec2(-1.0, 0.0), res)
        - LumaAt(xy + vec2(-1.0, 1.0), res) + LumaAt(xy + vec2(1.0, -1.0), res)
        + 2.0 * LumaAt(xy + vec2(1.0, 0.0), res) + LumaAt(xy + vec2(1.0, 1.0), res);
    float gy = -LumaAt(xy + vec2(-1.0, -1.0), res) - 2.0 * LumaAt(xy + vec2(0.0, -1.0), res)
        - LumaAt(xy + vec2(1.0, -1.0), res) + LumaAt(xy + vec2(-1.0, 1.0), res)
        + 2.0 * LumaAt(xy + vec2(0.0, 1.0), res) + LumaAt(xy + vec2(1.0, 1.0), res);
    ink *= 1.0 - (gx * gx + gy * gy);
    gl_FragColor = vec4(ink, 1.0);
}
