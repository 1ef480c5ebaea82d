// One layer of the mixer. Components arrive as B, G, R, A.
uniform sampler2D tex;
uniform float fCurFrame;
uniform float iSelType;

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    vec2 s = uv;
    if (fCurFrame == 1.0) s.x = uv.x / 2.0;
    else if (fCurFrame == 2.0) s.x = uv.x / 2.0 + 0.5;
    vec4 c = texture2D(tex, s);
    // The selection border hugs the cell: 1 % of its width, 1.5 % of its height. Yellow for
    // selection 1, red for any other, in B, G, R order.
    if (iSelType != 0.0 && (uv.x < 0.01 || uv.x > 0.99 || uv.y < 0.015 || uv.y > 0.985)) {
        c = iSelType == 1.0 ? vec4(0.0, 1.0, 1.0, 1.0) : vec4(0.0, 0.0, 1.0, 1.0);
    }
    gl_FragColor = c;
}
