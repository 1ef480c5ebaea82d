// One direction of the Gaussian's tap grid. First the rows: for each pixel the taps of one grid
// row, summed along a row of the source (the row is the pixel's own, so the target holds a sum
// for every row the second direction can reach); then the columns: for each pixel the taps of
// one grid column over those row sums. Both together give the grid's weighted mean, since each
// weight is a product of one weight across and one down.
uniform sampler2D source;
uniform float fCurFrame;
uniform int taps;
uniform float alongRows;
uniform float fTileGrid;  // 1 while the shrink draws the tile grid, read with repeat wrapping
// The weights of the taps 0, 1, 2, ... away from the centre, their sum over all taps 1.
uniform float weights[8];

// Mirrored repeat of x onto 0..1, exact within 0..2.
float Mirror(float x)
{
    float m = mod(x, 2.0);
    return m > 1.0 ? 2.0 - m : m;
}

// The 2-D pass's read at p in the picture's own coordinates: a field wraps p inside its own half
// and stays half a texel clear of the other half.
vec4 Read(vec2 p)
{
    if (fCurFrame != 1.0 && fCurFrame != 2.0) return texture2D(source, p);
    float halfTexel = 0.5 / float(textureSize(source, 0).x);
    float x = fTileGrid > 0.5 ? fract(p.x) : Mirror(p.x);
    x = clamp(x * 0.5, halfTexel, 0.5 - halfTexel) + (fCurFrame == 2.0 ? 0.5 : 0.0);
    return texture2D(source, vec2(x, p.y));
}

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    vec2 size = vec2(textureSize(source, 0));
    vec2 axis = vec2(1.0, 0.0);
    if (alongRows == 1.0) {
        // Offsets across are measured in the frame's or the field's own width.
        if (fCurFrame == 1.0 || fCurFrame == 2.0) size.x = size.x / 2.0;
        uv.y = (floor(gl_FragCoord.y) + 0.5) / size.y;
    } else {
        uv.x = gl_FragCoord.x / size.x;
        axis = vec2(0.0, 1.0);
    }
    int h = taps / 2;
    if (alongRows != 1.0) {
        vec4 sum = weights[0] * texture2D(source, uv);
        for (int i = 1; i <= h; ++i) {
            vec2 o = axis * float(i);
            sum += weights[i] * (texture2D(source, uv - o / size) + texture2D(source, uv + o / size));
        }
        gl_FragColor = sum;
        return;
    }
    vec4 sum = weights[0] * Read(uv);
    for (int i = 1; i <= h; ++i) {
        vec2 o = axis * float(i);
        sum += weights[i] * (Read(uv - o / size) + Read(uv + o / size));
    }
    gl_FragColor = sum;
}
