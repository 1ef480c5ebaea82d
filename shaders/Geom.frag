// A plain copy: none of the uniforms below changes the picture.
uniform sampler2D tex;
uniform int iCurField;
uniform float fCurProgress;
uniform int iType;
uniform float fColR;
uniform float fColG;
uniform float fColB;
uniform int iHasBord;

void main()
{
    gl_FragColor = texture2D(tex, gl_TexCoord[0].st);
}
