uniform sampler2D source;
uniform float iBlurType;
uniform float dblBlurVal;
uniform float dblPar1;
uniform float dblPar2;
uniform float fCurFrame;
uniform int c_samplesX;
uniform int c_samplesY;

float gaussian(float s, float x)
{
    return exp(-(x * x) / (2.0 * s * s));
}

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    vec2 size = vec2(textureSize(source, 0));
    float fCentX = dblPar1 / 100.0;
    float fCentY = dblPar2 / 100.0;
    // A field reads its own half, and the radial centre moves with it.
    if (fCurFrame == 1.0) {
        uv.x = uv.x / 2.0;
        fCentX = dblPar1 / 200.0;
    } else if (fCurFrame == 2.0) {
        uv.x = uv.x / 2.0 + 0.5;
        fCentX = dblPar1 / 200.0 + 0.5;
    }
    vec4 col = texture2D(source, uv);

    if (iBlurType == 0.0) {
        float len = dblBlurVal / 2000.0;
        vec2 dir = vec2(-sin(dblPar1 / 20.0), cos(dblPar1 / 20.0));
        vec4 sum = vec4(0.0);
        for (int i = 1; i <= 128; ++i) {
            vec2 o = (float(i) * len / 128.0) * dir;
            sum += texture2D(source, uv + o) + texture2D(source, uv - o);
        }
        col = sum / 256.0;
    } else if (iBlurType == 1.0) {
        float width = dblBlurVal / 300.0;
        vec2 c = vec2(fCentX, fCentY);
        vec2 d = uv - c;
        vec4 sum = vec4(0.0);
        for (int i = 0; i < 256; ++i) {
            sum += texture2D(source, d * (1.0 + float(i) * width / 255.0) + c);
        }
        col = sum / 256.0;
    } else if (iBlurType == 2.0) {
        int hx = c_samplesX / 2;
        int hy = c_samplesY / 2;
        float bias = (dblPar1 / float(c_samplesX) + dblPar2 / float(c_samplesY)) / 3.0;
        float sx = dblPar1 / 10.0;
        float sy = dblPar2 / 10.0;
        vec4 sum = vec4(0.0);
        float weights = 0.0;
        for (int iy = 0; iy < c_samplesY; ++iy) {
            for (int ix = 0; ix < c_samplesX; ++ix) {
                vec2 o = vec2(float(ix - hx), float(iy - hy));
                float w = gaussian(sx, o.x) * gaussian(sy, o.y);
                sum += w * texture2D(source, uv + o / size, bias);
                weights += w;
            }
        }
        col = sum / weights;
    }
    gl_FragColor = col;
}
