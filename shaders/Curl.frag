uniform sampler2D tex;
uniform float fCurCompX;
// Set by every pass; the picture does not depend on them.
uniform int iCurField;
uniform float fCurPageDY;
varying vec4 vHighlight;
varying vec4 vShadow;

void main()
{
    bool hidden = vShadow.a < 0.001;
    vec4 colour = texture2D(tex, gl_TexCoord[0].st) + vHighlight - vec4(vShadow.rgb, 1.0);
    if (hidden && fCurCompX != 0.0) discard;
    gl_FragColor = colour;
}
