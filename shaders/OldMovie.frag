// Worn black-and-white film. Every defect is a pseudo-random function of the time step t, so a
// given time reproduces the same frame. A negative strength switches its defect off.
uniform sampler2D source;
uniform float fCurFrame;
uniform float iFrequency;
uniform float iJitter;
uniform float iUseLineFlick;
uniform float iUseRandFlick;
uniform float iBlotches;
uniform float iGrain;
uniform float iVignetteBorder;
uniform float iGlobalTime;
uniform float iLumaBW;

float rand(float x, float y)
{
    return fract(sin(12.9898 * x + 78.233 * y) * 43758.5453);
}

float rand(float s)
{
    return rand(s, 1.0);
}

float truncate(float x)
{
    return x < 0.0 ? -floor(-x) : floor(x);
}

// A scratch: a random straight line across the picture, darker (or lighter) near it.
float line(float seed, vec2 uv)
{
    float b = 0.01 * rand(seed);
    float k = iUseLineFlick / 1.8;
    float a = rand(seed + 1.0);
    float c = rand(seed + 2.0) - 0.5;
    float m = rand(seed + 3.0);
    float q = pow(abs(a * uv.x + b * uv.y + c), 1.0 / 8.0);
    float l = m > 0.2 ? q : 2.0 - q;
    return mix(0.6 - k, 1.0 + k / 8.0, l);
}

// A dark round blotch with a wavy rim; 1920 / 1080 keeps it round on a 16 : 9 picture.
float blotch(float seed, vec2 uv)
{
    float x = rand(seed);
    float y = rand(seed + 1.0);
    float s = 0.01 * rand(seed + 2.0);
    float k = iBlotches / 1.8;
    vec2 p = vec2(x, y) - uv;
    p.x *= 1920.0 / 1080.0;
    // atan(0, 0) is undefined: the centre itself takes angle 0.
    float alpha = (p.x == 0.0 && p.y == 0.0) ? 0.0 : atan(p.y, p.x);
    float ss = s * s * (0.1 * sin(6.2831 * alpha * x) + 1.0);
    float d = dot(p, p);
    float w = d < ss ? 0.2 : pow(d - ss, 1.0 / 16.0);
    return mix(0.3 + 0.2 * (1.0 - s / 0.02) - k, 1.0, w);
}

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    vec2 uvT = uv;
    if (fCurFrame == 1.0) uvT.x = uv.x / 2.0;
    else if (fCurFrame == 2.0) uvT.x = uv.x / 2.0 + 0.5;

    float t = truncate(iGlobalTime * 5.0 * iFrequency);
    if (iJitter >= 0.0) uvT += iJitter * vec2(rand(t), rand(t + 23.0));

    vec4 src = texture2D(source, uvT);
    // Weights in texture order: the first component takes the red weight, which defines the look.
    float g = 0.7 * (0.2126 * src.x + 0.7152 * src.y + 0.0722 * src.z);

    float base = 16.0 * uv.x * (1.0 - uv.x) * uv.y * (1.0 - uv.y);
    float f = base;
    if (iVignetteBorder > 0.0) f *= mix(0.7, 1.0, rand(t + 0.5));
    if (iUseRandFlick >= 0.0) f += 1.0 + 0.8 * iUseRandFlick * rand(t + 8.0);
    else f += 1.0;
    if (iVignetteBorder >= 0.0) f *= pow(base, 1.5 * iVignetteBorder);

    if (iUseLineFlick >= 0.0) {
        int n = int(8.0 * rand(t + 7.0));
        for (int k = 0; k < 8; ++k) {
            if (k < n) f *= line(t + 6.0 + 17.0 * float(k), uv);
        }
    }
    if (iBlotches >= 0.0) {
        int n = int(max(8.0 * rand(t + 18.0) - 2.0, 0.0));
        for (int k = 0; k < 6; ++k) {
            if (k < n) f *= blotch(t + 6.0 + 19.0 * float(k), uv);
        }
    }

    float grey = g * f;
    if (iGrain >= 0.0) grey *= 1.0 + (rand(uv.x + 0.01 * t, uv.y + 0.01 * t) - 0.2) * iGrain;
    gl_FragColor = vec4(grey, grey, grey, src.a);
}
