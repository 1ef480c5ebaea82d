// Rectangular cells, each filled with the texel at its lower-left corner. Fields are both built
// from the first field, with 2.7 times as many cells across its half-width picture.
uniform sampler2D source;
uniform float fMinVal;
uniform float fCurFrame;

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    float n = 3.0 * fMinVal + 5.0;
    // No cells (n is 0 up to rounding): the picture passes through, each field from its own half.
    if (abs(n) < 1.0e-6) {
        if (fCurFrame == 1.0) uv.x = uv.x / 2.0;
        else if (fCurFrame == 2.0) uv.x = uv.x / 2.0 + 0.5;
        gl_FragColor = texture2D(source, uv);
        return;
    }
    float a = 1.0;
    if (fCurFrame == 1.0 || fCurFrame == 2.0) {
        uv.x = uv.x / 2.0;
        a = 2.7;
    }
    uv.x = floor(uv.x * n * a) / (n * a);
    uv.y = floor(uv.y * n) / n;
    // The coordinates jump at cell edges, which would pick a coarser mipmap level there; the bias
    // keeps every read on the full-size picture.
    gl_FragColor = texture2D(source, uv, -32.0);
}
