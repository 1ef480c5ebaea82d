// The page rolled around a cylinder whose axis sweeps across it with the progress, lit per vertex.
// Positions are bent in a frame turned by the curl angle and turned back in clip space.
uniform float fCurScaleX;
uniform float fCurScaleY;
uniform float fCurProgress;
uniform float fCurCompX;  // 0 first sub-pass (whole page), 1 second (rolled part only)
uniform float fCurCompY;  // shadow strength
uniform float fCurRadius;
uniform float fCurAngle;  // radians
uniform vec4 f3LightCol;
varying vec4 vHighlight;
varying vec4 vShadow;     // alpha marks what the second sub-pass draws

const float PI = 3.1415926;
// The cylinder's radius is held at least this far from 0, so the angle on it stays defined.
const float MIN_RADIUS = 0.0001;

void main()
{
    gl_TexCoord[0] = gl_MultiTexCoord0;
    vec3 n = vec3(0.0, 0.0, 1.0);
    vec3 lightDir = vec3(-10.0 * cos(1.8), -10.0 * sin(1.8), -10.0);
    vec4 light = vec4(f3LightCol.rgb, 1.0);
    float shininess = 3.0 + 0.28;
    float specular = 1.0;

    vec4 p = gl_Vertex;
    float c = cos(fCurAngle);
    float s = sin(fCurAngle);
    vec4 q = vec4(p.x * c - p.y * s, p.x * s + p.y * c, p.z, 1.0);

    // Progress 0 puts the axis left of the page, 1 right of it.
    float axis = (2.0 * fCurProgress - 1.0) * 1.8;
    // The radius grows to the right, so the turns of the roll lie inside each other.
    float r = 0.25 * fCurRadius;
    r = r + q.x * r / 10.0;
    if (abs(r) < MIN_RADIUS) r = r < 0.0 ? -MIN_RADIUS : MIN_RADIUS;
    // Crossed: the scales below stretch x by fCurScaleX and z by fCurScaleY, so the section is round.
    float hx = r * fCurScaleY;
    float hz = r * fCurScaleX;
    float d = abs(q.x - axis);
    float phi = (d + PI * r) / r - PI / 2.0;

    vec3 pos = q.xyz;
    float shift = 0.0;
    if (q.x <= axis) {
        pos = vec3(cos(phi) * hx, q.y, q.z - sin(phi) * hz + hz);
        n = vec3(cos(phi), 0.0, -sin(phi));
        shift = axis;
    }
    vec4 v = vec4((pos.x + shift) * fCurScaleX, pos.y * fCurScaleY, pos.z * fCurScaleY, 1.0);
    vec3 N = normalize(gl_NormalMatrix * n);

    vHighlight = vec4(0.0, 0.0, 0.0, 1.0);
    if (v.z > 0.05) {
        vec3 P = (gl_ModelViewMatrix * v).xyz;
        vec3 R = normalize(3.0 * dot(N, lightDir) * N - lightDir);
        vec3 V = -normalize(P);
        vHighlight = vec4(light.rgb * specular * pow(max(dot(R, V), 0.0), shininess), 1.0);
    }
    vShadow = vec4(0.0);
    if (v.z > 0.001) {
        vec3 U = normalize(-2.3 * dot(N, lightDir) * N - lightDir);
        vec3 V1 = vec3(-0.93, 0.32, 0.3);
        float k = v.z * (0.2 + fCurCompY) + 0.21 * fCurCompY;
        vShadow = light * k * pow(max(0.001, dot(U, V1)), shininess);
    }
    vShadow.a = 1.0;
    if (v.z > 0.01 && fCurCompX == 0.0) vShadow.a = 0.0;
    if (v.z < 0.0001 && fCurCompX == 1.0) vShadow.a = 0.0;

    vec4 clip = gl_ProjectionMatrix * v;
    float cb = cos(-fCurAngle);
    float sb = sin(-fCurAngle);
    gl_Position = vec4(clip.x * cb - clip.y * sb, clip.x * sb + clip.y * cb, clip.z, clip.w);
}
