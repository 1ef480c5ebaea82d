uniform float iCurScaleX;
uniform float iCurScaleY;

void main()
{
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_Position = vec4(gl_Vertex.x * iCurScaleX, gl_Vertex.y * iCurScaleY, gl_Vertex.z, gl_Vertex.w);
}
