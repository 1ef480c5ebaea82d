// One direction of the Gaussian's tap grid. First the rows: for each pixel the taps of one grid
// row, summed along a row of the source (the row is the pixel's own, so the target holds a sum
// for every row the second direction can reach); then the columns: for each pixel the taps of
// one grid column over those row sums. Both together give the grid's weighted mean, since each
// weight is a product of one weight across and one down.
uniform sampler2D source;
uniform sampler2D grid;   // the second direction: the texture the rows were summed from
uniform float fCurFrame;
uniform int taps;
uniform float alongRows;
uniform float fTileGrid;  // 1 while the shrink draws the tile grid, read with repeat wrapping
uniform float edgeColumns;
// The weights of the taps 0, 1, 2, ... away from the centre, across and down; each set sums to
// 1 over all taps.
uniform float across[8];
uniform float down[8];

// Mirrored repeat of x onto 0..1, exact within 0..2.
float Mirror(float x)
{
    float m = mod(x, 2.0);
    return m > 1.0 ? 2.0 - m : m;
}

// The 2-D pass's read of t at p in the picture's own coordinates: a field wraps p inside its own
// half and stays half a texel clear of the other half.
vec4 Read(sampler2D t, vec2 p)
{
    // One fetch for both cases: a fetch in each branch would cost two on a rasteriser that
    // runs both sides of a branch.
    if (fCurFrame == 1.0 || fCurFrame == 2.0) {
        float halfTexel = 0.5 / float(textureSize(t, 0).x);
        float x = fTileGrid > 0.5 ? fract(p.x) : Mirror(p.x);
        p.x = clamp(x * 0.5, halfTexel, 0.5 - halfTexel) + (fCurFrame == 2.0 ? 0.5 : 0.0);
    }
    return texture2D(t, p);
}

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    int h = taps / 2;
    if (alongRows == 1.0) {
        // Offsets across are measured in the frame's or the field's own width.
        vec2 size = vec2(textureSize(source, 0));
        if (fCurFrame == 1.0 || fCurFrame == 2.0) size.x = size.x / 2.0;
        uv.y = (floor(gl_FragCoord.y) + 0.5) / size.y;
        vec4 sum = across[0] * Read(source, uv);
        for (int i = 1; i <= h; ++i) {
            vec2 o = vec2(float(i), 0.0);
            sum += across[i] * (Read(source, uv - o / size) + Read(source, uv + o / size));
        }
        gl_FragColor = sum;
        return;
    }
    // Where the reads across fall on texel edges (edgeColumns 1), the rasteriser's rounding picks
    // the texel row by row, which the row sums cannot follow: those columns sum the grid in 2-D.
    if (edgeColumns == 1.0) {
        vec2 size = vec2(textureSize(grid, 0));
        if (fCurFrame == 1.0 || fCurFrame == 2.0) size.x = size.x / 2.0;
        float p = uv.x * size.x;
        if (abs(p - floor(p + 0.5)) < 1.0 / 1024.0) {
            vec4 sum = vec4(0.0);
            for (int j = -h; j <= h; ++j) {
                vec4 row = vec4(0.0);
                for (int i = -h; i <= h; ++i) {
                    row += across[int(abs(float(i)))] * Read(grid, uv + vec2(float(i), float(j)) / size);
                }
                sum += down[int(abs(float(j)))] * row;
            }
            gl_FragColor = sum;
            return;
        }
    }
    vec2 size = vec2(textureSize(source, 0));
    uv.x = gl_FragCoord.x / size.x;
    vec4 sum = down[0] * texture2D(source, uv);
    for (int i = 1; i <= h; ++i) {
        vec2 o = vec2(0.0, float(i));
        sum += down[i] * (texture2D(source, uv - o / size) + texture2D(source, uv + o / size));
    }
    gl_FragColor = sum;
}
