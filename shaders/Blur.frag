uniform sampler2D source;
uniform float iBlurType;
uniform float dblBlurVal;
uniform float dblPar1;
uniform float dblPar2;
uniform float fCurFrame;
uniform int c_samplesX;
uniform int c_samplesY;
uniform float fTileGrid;  // 1 while the shrink draws the tile grid, read with repeat wrapping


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

// The sample at p in the picture's own coordinates: the frame's, or a field's (0..1 across the
// field). A frame leaves the wrapping to the texture. A field wraps p as the texture would (repeat
// for the tile grid, else mirrored) inside its own half and stays half a texel clear of the other
// half, so it reads what it would read as a frame of its own.
vec4 Read(vec2 p, float bias)
{
    // One fetch for both cases: a fetch in each branch would cost two on a rasteriser that
    // runs both sides of a branch.
    if (fCurFrame == 1.0 || fCurFrame == 2.0) {
        float halfTexel = 0.5 / float(textureSize(source, 0).x);
        float x = fTileGrid > 0.5 ? fract(p.x) : Mirror(p.x);
        p.x = clamp(x * 0.5, halfTexel, 0.5 - halfTexel) + (fCurFrame == 2.0 ? 0.5 : 0.0);
    }
    return texture2D(source, p, bias);
}

void main()
{
    // Offsets and centres are measured in the frame's or the field's own coordinates.
    vec2 uv = gl_TexCoord[0].st;
    vec2 size = vec2(textureSize(source, 0));
    if (fCurFrame == 1.0 || fCurFrame == 2.0) size.x = size.x / 2.0;
    vec4 col = Read(uv, 0.0);

    if (iBlurType == 0.0) {
        float len = dblBlurVal / 2000.0;
        vec2 dir = vec2(-sin(dblPar1 / 20.0), cos(dblPar1 / 20.0));
        vec4 sum = vec4(0.0);
        for (int i = 1; i <= 128; ++i) {
            vec2 o = (float(i) * len / 128.0) * dir;
            sum += Read(uv + o, 0.0) + Read(uv - o, 0.0);
        }
        col = sum / 256.0;
    } else if (iBlurType == 1.0) {
        float width = dblBlurVal / 300.0;
        vec2 c = vec2(dblPar1, dblPar2) / 100.0;
        vec2 d = uv - c;
        vec4 sum = vec4(0.0);
        for (int i = 0; i < 256; ++i) {
            sum += Read(d * (1.0 + float(i) * width / 255.0) + c, 0.0);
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
                sum += w * Read(uv + o / size, bias);
                weights += w;
            }
        }
        col = sum / weights;
    }
    gl_FragColor = col;
}
