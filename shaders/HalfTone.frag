// A grey halftone screen: a rotated two-dimensional cosine dot pattern thresholded against the
// luma. Fields are both built from the first field, the pattern stretched 2.7 times across.
uniform sampler2D source;
uniform float iDotSize;
uniform float iAngle;
uniform float iThreshold;
uniform float fCurFrame;

const float pi = 3.1415926535897932384626433832795;

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    // Dot size -1 and threshold 1 would divide by zero: the picture passes through, each field
    // from its own half.
    if (iDotSize + 1.0 == 0.0 || 1.0 - iThreshold == 0.0) {
        if (fCurFrame == 1.0) uv.x = uv.x / 2.0;
        else if (fCurFrame == 2.0) uv.x = uv.x / 2.0 + 0.5;
        gl_FragColor = texture2D(source, uv);
        return;
    }
    vec2 c = vec2(0.5, 0.5);
    float s = 1.5;
    if (fCurFrame == 1.0 || fCurFrame == 2.0) {
        uv.x = uv.x / 2.0;
        c = vec2(0.25, 0.5);
        s = 2.7;
    }
    vec2 p = uv - c;
    float a = iAngle * pi / 180.0;
    float sa = sin(a);
    float ca = cos(a);
    float d = pi / (iDotSize + 1.0) * 680.0;
    float pattern = 0.5 + 0.25 * cos((s * p.x * sa + p.y * ca + c.x) * d)
                        + 0.25 * cos((s * p.x * ca - p.y * sa + c.y) * d);
    vec4 t = texture2D(source, uv);
    // Weights in texture order, as the look was made.
    float l = 0.2125 * t.x + 0.7154 * t.y + 0.0721 * t.z;
    float g = (pattern * iThreshold + l - iThreshold) / (1.0 - iThreshold);
    gl_FragColor = vec4(g, g, g, t.a);
}
