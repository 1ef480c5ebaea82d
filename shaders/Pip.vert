// Stretches the quad before the projection, which carries the whole placement.
uniform float iCurScaleX;
uniform float iCurScaleY;

void main()
{
    gl_TexCoord[0] = gl_MultiTexCoord0;
    vec4 v = gl_Vertex;
    v.x *= iCurScaleX;
    v.y *= iCurScaleY;
    gl_Position = gl_ModelViewProjectionMatrix * v;
}
