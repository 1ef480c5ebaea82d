// Mirrors left and right and/or top and bottom. In the field layout the selector is exchanged
// by the set-up when mirroring across, so each field is mirrored within its own half.
uniform sampler2D source;
uniform float iSwapX;
uniform float iSwapY;
uniform float fCurFrame;

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    if (fCurFrame == 1.0) uv.x = uv.x / 2.0;
    else if (fCurFrame == 2.0) uv.x = uv.x / 2.0 + 0.5;
    if (iSwapX != 0.0) uv.x = 1.0 - uv.x;
    if (iSwapY != 0.0) uv.y = 1.0 - uv.y;
    gl_FragColor = texture2D(source, uv);
}
