uniform sampler2D source;
uniform float fAlphaVal;
uniform float fCurFrame;

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    if (fCurFrame == 1.0) uv.x = uv.x / 2.0;
    else if (fCurFrame == 2.0) uv.x = uv.x / 2.0 + 0.5;
    vec4 c = texture2D(source, uv);
    gl_FragColor = vec4(c.rgb, c.a * fAlphaVal);
}
