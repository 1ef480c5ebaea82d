// Components arrive as B, G, R, A; the key triple is built in the same order.
uniform sampler2D source;
uniform float fCurFrame;
uniform float fColR;
uniform float fColG;
uniform float fColB;
uniform float fColWR;
uniform float fColWG;
uniform float fColWB;
uniform float fMinA;
uniform float fMinS;
uniform float sigma;
uniform float iInvert;
uniform float iRenderStep;
uniform float dblLevelY;
uniform float dblChroma;
uniform float dblLevelA;
uniform float dbRange;

// The first component takes the role of red, so the hue circle is mirrored and its seam falls at
// pure blue.
vec3 rgb2hsv(vec3 c)
{
    float cmax = max(c.x, max(c.y, c.z));
    float cmin = min(c.x, min(c.y, c.z));
    float d = cmax - cmin;
    float h = 0.0;
    float s = 0.0;
    if (cmax > cmin) {
        s = d / cmax;
        if (c.x == cmax) h = (c.y - c.z) / d;
        else if (c.y == cmax) h = 2.0 + (c.z - c.x) / d;
        else h = 4.0 + (c.x - c.y) / d;
        h = fract(h / 6.0);
    }
    return vec3(h, s, cmax);
}

// The hue difference is deliberately not taken modulo 1.
float key(vec3 p)
{
    vec3 w = 10.0 * (1.0 - vec3(fColWB, fColWG, fColWR));
    float d = length(w * (rgb2hsv(vec3(fColB, fColG, fColR)) - rgb2hsv(p)));
    float a = clamp(10.0 * d * (1.0 - 0.33 * fMinS) - 5.0, 0.0, 1.0);
    return clamp(a + fMinA, 0.0, 1.0);
}

float gaussian(float s, float x)
{
    return exp(-(x * x) / (2.0 * s * s));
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
    if (fCurFrame == 1.0 || fCurFrame == 2.0) {
        float halfTexel = 0.5 / float(textureSize(source, 0).x);
        p.x = clamp(Mirror(p.x) * 0.5, halfTexel, 0.5 - halfTexel) + (fCurFrame == 2.0 ? 0.5 : 0.0);
        bias = -16.0;
    }
    return texture2D(source, p, bias);
}

float blurredKey(vec2 uv, float s, float stepSize)
{
    float sum = 0.0;
    float weights = 0.0;
    for (int i = -2; i <= 2; ++i) {
        for (int j = -2; j <= 2; ++j) {
            float w = gaussian(s, float(i)) * gaussian(s, float(j));
            sum += w * key(Read(uv + vec2(float(i), float(j)) * stepSize).rgb);
            weights += w;
        }
    }
    return sum / weights;
}

vec4 blurred(vec2 uv, float s, float stepSize)
{
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int i = -2; i <= 2; ++i) {
        for (int j = -2; j <= 2; ++j) {
            float w = gaussian(s, float(i)) * gaussian(s, float(j));
            sum += w * Read(uv + vec2(float(i), float(j)) * stepSize);
            weights += w;
        }
    }
    return sum / weights;
}

void main()
{
    // Steps are measured in the frame's or the field's own coordinates.
    vec2 uv = gl_TexCoord[0].st;
    vec4 col = Read(uv);
    float width = float(textureSize(source, 0).x);
    if (fCurFrame == 1.0 || fCurFrame == 2.0) width = width / 2.0;

    if (iRenderStep == 0.0) {
        // One texel across; the same step, in the picture's height, down.
        float sk = sigma * 5.0;
        float a = sk <= 0.0 ? key(col.rgb) : blurredKey(uv, sk, 1.0 / width);
        col.a = iInvert != 0.0 ? 1.0 - a : a;
    } else {
        // A fixed step of 1/512 of the picture, whatever its size.
        vec4 colB = dbRange <= 0.0 ? col : blurred(uv, dbRange, 1.0 / 512.0);
        if (col.a > 0.01 && col.a < 0.99) {
            float r = colB.z;
            float g = colB.y;
            float b = colB.x;
            float y = 0.299 * r + 0.587 * g + 0.114 * b + dblLevelY;
            float u = (-0.147 * r - 0.289 * g + 0.436 * b) * dblChroma;
            float v = (0.615 * r - 0.515 * g - 0.100 * b) * dblChroma;
            col.z = y + 1.140 * v;
            col.y = y - 0.395 * u - 0.581 * v;
            col.x = y + 2.032 * u;
        }
        float t = 0.9 * col.a + 0.1 * colB.a;
        if (t > 0.001 && t < 0.975) {
            float a = (0.5 * col.a + 0.5 * colB.a) * dblLevelA;
            if (a < 0.5) a = 0.0;
            if (a > 1.0) a = 1.0;
            col.a = a;
        }
    }
    gl_FragColor = col;
}
