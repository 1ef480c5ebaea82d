// Components arrive as B, G, R, A.
uniform sampler2D source;
uniform float fCurFrame;
uniform int isToCropEfx;
uniform float iCropPosX;
uniform float fCrB;
uniform float fCrG;
uniform float fCrR;

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    // The split line is placed in the frame or field being drawn, so both fields agree.
    float u0 = uv.x;
    if (fCurFrame == 1.0) uv.x = uv.x / 2.0;
    else if (fCurFrame == 2.0) uv.x = uv.x / 2.0 + 0.5;
    vec4 src = texture2D(source, uv);

    vec4 adjusted = vec4(src.rgb + vec3(fCrB, fCrG, fCrR), src.a);

    bool apply = isToCropEfx == 0
        || (isToCropEfx == 1 && u0 > iCropPosX)
        || (isToCropEfx == 2 && u0 < iCropPosX);
    gl_FragColor = apply ? adjusted : src;
}
