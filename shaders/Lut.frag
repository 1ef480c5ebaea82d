// The table holds N slices of N x N entries side by side: the picture's second component picks
// the slice (blending two neighbours), the first the column inside it, the third the row.
uniform sampler2D tex1;
uniform sampler2D tex2;
uniform float fCurFrame;
uniform float ztype;

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    if (fCurFrame == 1.0) uv.x = uv.x / 2.0;
    else if (fCurFrame == 2.0) uv.x = uv.x / 2.0 + 0.5;
    vec4 c = texture2D(tex1, uv);
    // Fewer than one entry per axis is no table: the picture passes unchanged.
    if (ztype < 1.0) {
        gl_FragColor = c;
        return;
    }

    float n = ztype;
    float slice = 1.0 / n;
    float texel = slice / n;
    float span = texel * (n - 1.0);
    float z0 = min(floor(c.g * n), n - 1.0);
    float z1 = min(z0 + 1.0, n - 1.0);
    float f = fract(c.g * n);
    float x = texel / 2.0 + c.r * span;
    vec4 e0 = texture2D(tex2, vec2(x + z0 * slice, c.b));
    vec4 e1 = texture2D(tex2, vec2(x + z1 * slice, c.b));
    gl_FragColor = e0 + (e1 - e0) * f;
}
