// A 3 x 3 convolution: row m0x weighs the next texture row, m1x the centre row, m2x the row
// before; in each row the weights go with the columns -1, 0, +1. Alpha is the centre texel's.
uniform sampler2D source;
uniform float m00, m01, m02;
uniform float m10, m11, m12;
uniform float m20, m21, m22;
uniform float fDiv;
uniform float fCurFrame;

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    vec2 texel = 1.0 / vec2(textureSize(source, 0));
    // Columns stay inside the half being drawn: a field's neighbours come from the same field, and
    // at its edges the edge texel repeats, as mirrored wrapping gives at the picture's border.
    vec2 span = vec2(0.0, 1.0);
    if (fCurFrame == 1.0) {
        uv.x = uv.x / 2.0;
        span = vec2(0.0, 0.5);
    } else if (fCurFrame == 2.0) {
        uv.x = uv.x / 2.0 + 0.5;
        span = vec2(0.5, 1.0);
    }
    // The texture of a field layout is twice as wide, so one texel of it is one texel of a field.
    float left = max(uv.x - texel.x, span.x + 0.5 * texel.x);
    float right = min(uv.x + texel.x, span.y - 0.5 * texel.x);
    float up = uv.y + texel.y;
    float down = uv.y - texel.y;

    vec4 centre = texture2D(source, uv);
    vec4 s = m00 * texture2D(source, vec2(left, up)) + m01 * texture2D(source, vec2(uv.x, up))
           + m02 * texture2D(source, vec2(right, up))
           + m10 * texture2D(source, vec2(left, uv.y)) + m11 * centre
           + m12 * texture2D(source, vec2(right, uv.y))
           + m20 * texture2D(source, vec2(left, down)) + m21 * texture2D(source, vec2(uv.x, down))
           + m22 * texture2D(source, vec2(right, down));
    gl_FragColor = vec4(s.rgb / fDiv, centre.a);
}
