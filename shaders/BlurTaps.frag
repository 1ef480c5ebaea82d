// One direction of the Gaussian's tap grid. First the rows: for each pixel the taps of one grid
// row, summed along a row of the source (the row is the pixel's own, so the target holds a sum
// for every row the second direction can reach); then the columns: for each pixel the taps of
// one grid column over those row sums. Both together give the grid's weighted mean, since each
// weight is a product of one weight across and one down.
uniform sampler2D source;
uniform float fCurFrame;
uniform int taps;
uniform float alongRows;
// The weights of the taps 0, 1, 2, ... away from the centre, their sum over all taps 1.
uniform float weights[8];

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    vec2 size = vec2(textureSize(source, 0));
    if (fCurFrame == 1.0) {
        uv.x = uv.x / 2.0;
    } else if (fCurFrame == 2.0) {
        uv.x = uv.x / 2.0 + 0.5;
    }
    vec2 axis = vec2(1.0, 0.0);
    if (alongRows == 1.0) {
        uv.y = (floor(gl_FragCoord.y) + 0.5) / size.y;
    } else {
        uv.x = gl_FragCoord.x / size.x;
        axis = vec2(0.0, 1.0);
    }
    int h = taps / 2;
    vec4 sum = weights[0] * texture2D(source, uv);
    for (int i = 1; i <= h; ++i) {
        vec2 o = axis * float(i);
        sum += weights[i] * (texture2D(source, uv - o / size) + texture2D(source, uv + o / size));
    }
    gl_FragColor = sum;
}
