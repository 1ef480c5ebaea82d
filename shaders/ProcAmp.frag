// Components arrive as B, G, R, A.
uniform sampler2D source;
uniform float fCurFrame;
uniform int isToCropEfx;
uniform float iCropPosX;
uniform float dblLevelY;
uniform float dblLevelU;
uniform float dblLevelV;
uniform float dblChroma;

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    // The split line is placed in the frame or field being drawn, so both fields agree.
    float u0 = uv.x;
    if (fCurFrame == 1.0) uv.x = uv.x / 2.0;
    else if (fCurFrame == 2.0) uv.x = uv.x / 2.0 + 0.5;
    vec4 src = texture2D(source, uv);

    vec3 c = src.bgr;
    float y = dot(c, vec3(0.299, 0.587, 0.114)) + dblLevelY;
    float u = dot(c, vec3(-0.147, -0.289, 0.436)) * dblChroma + dblLevelU;
    float v = dot(c, vec3(0.615, -0.515, -0.100)) * dblChroma + dblLevelV;
    vec3 rgb = vec3(y + 1.140 * v, y - 0.395 * u - 0.581 * v, y + 2.032 * u);
    vec4 adjusted = vec4(rgb.bgr, src.a);

    bool apply = isToCropEfx == 0
        || (isToCropEfx == 1 && u0 > iCropPosX)
        || (isToCropEfx == 2 && u0 < iCropPosX);
    gl_FragColor = apply ? adjusted : src;
}
