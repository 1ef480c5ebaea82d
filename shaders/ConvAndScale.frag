// A 4:2:2 source arrives in one channel: the luma plane in the upper half of the texture, the
// chroma lines (U left, V right) in the lower half. Other sources arrive as B, G, R, A.
uniform sampler2D source;
uniform float fCurFrame;
uniform float iconvFlags;
uniform float iDeinterlaceOnField;
uniform float isToClearAlpha;

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    // One third of a texel row: where a field's line lies within the frame made from it.
    float d = 0.33344444 / float(textureSize(source, 0).y);
    if (iDeinterlaceOnField == 0.0) {
        if (fCurFrame == 1.0) uv.x = uv.x / 2.0;
        else if (fCurFrame == 2.0) uv.x = uv.x / 2.0 + 0.5;
    } else if (iDeinterlaceOnField == 1.0) {
        if (fCurFrame == 1.0 || fCurFrame == 2.0) uv.x = uv.x / 2.0;
        uv.y = uv.y + d;
    } else if (iDeinterlaceOnField == 2.0) {
        if (fCurFrame == 1.0 || fCurFrame == 2.0) uv.x = uv.x / 2.0 + 0.5;
        uv.y = uv.y - d;
    }

    vec4 colour;
    if (iconvFlags > 0.5) {
        float y = texture2D(source, vec2(uv.x, uv.y / 2.0)).r - 16.0 / 255.0;
        float u = texture2D(source, vec2(uv.x / 2.0, uv.y / 2.0 + 0.5)).r - 0.5;
        float v = texture2D(source, vec2(uv.x / 2.0 + 0.5, uv.y / 2.0 + 0.5)).r - 0.5;
        // Blue to the first component and red to the third, the framework's memory order.
        colour = vec4(1.164 * y + 2.018 * u,
                      1.164 * y - 0.813 * v - 0.391 * u,
                      1.164 * y + 1.596 * v,
                      1.0);
    } else {
        colour = texture2D(source, uv);
    }
    if (isToClearAlpha != 0.0) colour.a = 1.0;
    gl_FragColor = colour;
}
