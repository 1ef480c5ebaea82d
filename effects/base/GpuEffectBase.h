// The base of every effect: input textures, two render targets, the read-back buffer, the shader
// program, the uniform table and the default render pass. An effect states its shader ids and its
// uniforms as data (EffectDesc) and overrides only what really differs.
#pragma once

#include "engine/TessaroRecords.h"
#include "platform/Gl.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

namespace tessaro {

class TessaroKernel;

// GPU shape of a record for a call's field argument: the field layout is twice as wide and half
// as high, field 1 (even lines) left and field 2 (odd lines) right.
struct Shape {
    int width = 0;
    int height = 0;
    int fieldMode = 0;
    bool operator==(const Shape&) const = default;
};
Shape GpuShape(const GpuCpuBuffer& record, int fieldArg);
// A w x h picture as a frame (mode 0) or as fields side by side; a width too large to double
// saturates, so the shape of any record is defined.
Shape FieldShape(int width, int height, int fieldMode);

// Source texels per target pixel along the long and the short axis of a pixel's footprint.
struct Footprint {
    float major = 1.0f;
    float minor = 1.0f;
};

// Whether a draw shrinks more in one direction than in the other (footprints whose axes are
// within rounding of each other shrink evenly; a copy one to one does not shrink).
bool ShrinksUnequally(Footprint f);

// Width and height of level 0 of the texture bound on the active unit.
Shape BoundTextureShape();

// Gives the bound `texture` the driver's largest anisotropy when `useMax` (or none), for a draw
// whose footprint is `f`, and a level-of-detail bias that bounds the work of anisotropic
// sampling: some drivers take one probe per texel of the long axis at the level the short axis
// selects, whatever the largest anisotropy says, so the level is raised until the long axis needs
// no more probes than that largest anisotropy (the level a driver that keeps the limit selects
// anyway). A footprint that even the smallest level cannot cover in that many probes (more than
// that many whole pictures per pixel), or that is not finite, is sampled without anisotropy,
// which reads that level alike.
void SetFootprintAnisotropy(bool useMax, Footprint f, Shape texture);

// A record the GL can hold: positive size, a byte size within 32 bits and sides within the
// driver's texture limit in the shape of this call.
bool IsValidRecord(const GpuCpuBuffer* record, int fieldArg, int maxTextureSize);
// Why a record fails IsValidRecord, as words that follow its size in a message; null when it
// does not.
const char* RecordProblem(const GpuCpuBuffer* record, int fieldArg, int maxTextureSize);

// The version after `version`: INT_MAX is followed by INT_MIN, so a host comparing versions for
// equality still sees the change.
inline std::int32_t NextVersion(std::int32_t version) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(version) + 1u);
}

struct RenderTarget {
    int isFbo = 0;
    GLuint colorTex = 0;
    GLuint depthTex = 0;
    GLuint name = 0;
    Shape shape;  // what it was made for
};

// Where a uniform's value comes from in each pass.
enum class GlslType { Float, Int, Vec2, Vec3, Vec4 };
enum class Source {
    Selector,    // 0 frame, 1 field 1, 2 field 2
    FloatField,  // float record field(s), times scale
    IntField,    // int32 record field(s): as int for Int uniforms, times scale for float ones
    DoubleField, // one 64-bit float record field, rounded to float, times scale
    Computed,    // written by the effect in SetExtraUniforms; the table only names it
};

struct Uniform {
    const char* name;
    GlslType type;
    Source source;
    std::size_t offset = 0;  // byte offset of the (first) field in the parameter copy
    float scale = 1.0f;
};

constexpr Uniform SelectorUniform(const char* name) { return {name, GlslType::Float, Source::Selector}; }
constexpr Uniform FloatUniform(const char* name, std::size_t offset, float scale = 1.0f) {
    return {name, GlslType::Float, Source::FloatField, offset, scale};
}
constexpr Uniform IntUniform(const char* name, std::size_t offset) {
    return {name, GlslType::Int, Source::IntField, offset};
}
// A float uniform from an int32 field: percent / 100, byte / 255 and the like.
constexpr Uniform IntAsFloatUniform(const char* name, std::size_t offset, float scale = 1.0f) {
    return {name, GlslType::Float, Source::IntField, offset, scale};
}
constexpr Uniform VecUniform(const char* name, GlslType type, Source source, std::size_t offset,
                             float scale = 1.0f) {
    return {name, type, source, offset, scale};
}

constexpr Uniform DoubleUniform(const char* name, std::size_t offset, float scale = 1.0f) {
    return {name, GlslType::Float, Source::DoubleField, offset, scale};
}
// A uniform whose value depends on the pass (sizes, field shapes): its location is looked up with
// the table's, its value is the effect's to write with the call matching `type`.
constexpr Uniform ComputedUniform(const char* name, GlslType type = GlslType::Float) {
    return {name, type, Source::Computed};
}

struct EffectDesc {
    int fragmentId = 0;
    int vertexId = 0;
    std::span<const Uniform> uniforms = {};
    bool useMipmaps = false;
    bool extraInputs = false;
    // Every read of the source in the effect's passes steps one texel per pixel (the interpolated
    // coordinate or window position, shifted by values that are the same for every pixel,
    // mirrored or clamped) or carries a bias that keeps it on level 0. With a source no larger
    // than the target such a read means the texel under the pixel: the texture is held at
    // level 0 and no level is built.
    bool readsOneToOne = false;
};

// Compiles and links one program from two text resources. Returns 0 (and the compiler's or
// linker's words in `log`) when a resource is missing or the program does not link.
GLuint BuildProgram(int fragmentId, int vertexId, std::string* log);
GLuint LoadShader(GLenum type, int id, std::string* log);

class GpuEffectBase {
public:
    GpuEffectBase(const EffectDesc& desc, void* params, std::size_t paramsSize);
    GpuEffectBase(const GpuEffectBase&) = delete;
    GpuEffectBase& operator=(const GpuEffectBase&) = delete;

    // The seventeen operations, in slot order.
    virtual int Init();
    virtual int Release();
    virtual int Reserved(int);
    virtual int SetParams(const void* params);
    virtual int Render();
    virtual int RenderSecond();
    virtual int ClearToColor(std::uint32_t packedColor);
    virtual int ClearTarget();
    virtual int PreReadBack();
    virtual int SetupFrame();
    virtual int SetupField1();
    virtual int SetupField2();
    virtual int SetInput(GpuCpuBuffer* record, int index);
    virtual int SetOutput(GpuCpuBuffer* destination);
    virtual int Prepare3(GpuCpuBuffer* first, GpuCpuBuffer* second, GpuCpuBuffer* third,
                         GpuCpuBuffer* destination);
    virtual int Prepare2(GpuCpuBuffer* first, GpuCpuBuffer* second, GpuCpuBuffer* destination);
    virtual int Prepare1(GpuCpuBuffer* source, GpuCpuBuffer* destination);
    // Frees the GL objects in the context current on the calling thread.
    virtual ~GpuEffectBase();

    // Transfers.
    int UploadInput(GpuCpuBuffer* source);
    int UploadInputs2(GpuCpuBuffer* first, GpuCpuBuffer* second);
    int UploadInputs3(GpuCpuBuffer* first, GpuCpuBuffer* second, GpuCpuBuffer* third);
    int UploadPixels(const unsigned char* pixels, GpuCpuBuffer* record);
    int BindInput(GpuCpuBuffer* source);
    int BindInputs2(GpuCpuBuffer* first, GpuCpuBuffer* second);
    int BindInputs3(GpuCpuBuffer* first, GpuCpuBuffer* second, GpuCpuBuffer* third);
    bool IsOnGpu(const GpuCpuBuffer* record) const;
    // True when the record's memory is to be read (it has pixels and its content is not on the
    // GPU) and it states (iCpuSize above 0; 0 states nothing) fewer bytes than its picture takes
    // at `bytesPerPixel`. For a record that IsValidRecord accepts.
    bool StatesTooLittleMemory(const GpuCpuBuffer& record, int bytesPerPixel) const;
    int PublishResult(GpuCpuBuffer* destination);
    int ReadBack(GpuCpuBuffer* destination);
    int ReadBackPixels(unsigned char* pixels, GpuCpuBuffer* record);

    // Call frame. Sources are judged (memory or GPU) once, before the destination is set up, and a
    // target that holds one of them lives until EndCall even when a shape change replaces it.
    void BeginCall(GpuCpuBuffer* const* sources, int count);
    void EndCall();

    // Registry.
    void Attach(TessaroKernel* kernel, void* context);
    void ForgetGlObjects();  // the context is gone: drop the names without GL calls

    // For tests and diagnostics.
    GLuint Program() const { return hProgram; }
    const std::string& BuildLog() const { return buildLog; }
    GLuint InputTexture(int i) const { return inputTex[i]; }
    GLuint BoundTexture(int i) const { return boundTex[i]; }
    const RenderTarget* LastTarget() const { return pLastTarget; }
    const RenderTarget* Target(int i) const { return &targets[i]; }
    int Uploads() const { return uploadCount; }
    // Builds every level of the picture before each pass, then limits the read as the pass
    // would (level 0 for a one-to-one read): the reference the pictures of the shortcut, which
    // builds only what a read can reach and only for a new picture, are compared with.
    static void SetAlwaysBuildLevels(bool always);
    // Targets stored as GL_RGBA data and every read-back through the pack buffer, whatever the
    // read asks for: the reference the faster transfers are compared with. Applies to targets
    // made after the call.
    static void SetReferenceTransfers(bool reference);

    int iFieldArg = -1;

    // Leaves one line in the kernel's error message and returns -1 (see TessaroKernel::Fail).
    int Fail(const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;

protected:
    // The default pass: clear, program (or fixed-function texturing), mipmaps of unit 0, quad(s).
    int RenderDefault();
    // The halves of RenderDefault around its drawing, for passes that draw differently:
    // BeginDefaultPass binds the target and sets the pass state up to the mipmaps of unit 0 and
    // the white colour; EndDefaultPass unbinds the texture, ends the program state and waits.
    void BeginDefaultPass(bool clear = true);
    void EndDefaultPass();
    // The state every full-screen pass starts from: no depth test, the bound target cleared to
    // transparent black, identity matrices, the program (or fixed-function texturing).
    void ClearAndTakeProgram(bool clear = true);
    // The start of the geometry effects' passes: the target bound, depth test (less or equal)
    // without blending or lighting, smooth shading, and the program or fixed-function texturing.
    void BeginDepthPass();
    // The mipmaps of the texture bound on the active unit, rebuilt only where a sample can read
    // them: an input texture whose level 0 changed since they were built, or a borrowed texture
    // whose minification filter uses levels (render targets sample nearest and never do).
    void GenerateMipmapsIfRead();
    // An effect that writes an input texture itself (not through the transfers) says so here.
    void InputChanged(int index) { texContent[index].mipmapsCurrent = false; }
    int DrawFrameOrFields();
    // One pass over the whole target, the two fields side by side graded as one picture: the
    // uniform table with selector 0, a viewport of the target's size, one quad.
    int RenderWholeTarget();
    // The same frame and field rule with geometry of the effect's own in place of the plain quad.
    int DrawFrameOrFields(void (*draw)());
    int DrawFrameOrFieldsSplitUV();
    // Writes the uniform table for pass `field` (0 frame, 1, 2) and sets that pass's viewport.
    void SetupPass(int field);
    // Effects with computed uniforms add them here; called by SetupPass after the table.
    virtual void SetExtraUniforms(int field);
    // The draws of the default pass (DrawFrameOrFields); an effect that places its quad
    // differently replaces it.
    virtual int DrawPasses();
    // Whether DrawPasses writes every pixel of the target (full quads, no blending, no discard).
    // The default pass then leaves out its clear, which nothing could see; an effect whose draws
    // leave pixels untouched says false, and keeps the transparent black around them.
    virtual bool DrawsWholeTarget() const;
    GLint Location(std::size_t uniformIndex) const;
    // glUniform1f / glUniform1i on a uniform of the table, skipped when the program lacks it.
    void SetFloat(std::size_t uniformIndex, float value) const;
    void SetInt(std::size_t uniformIndex, int value) const;
    int ReleaseProgram();
    int ReleaseBuffers();
    void BindTarget(RenderTarget* target);
    void SwapTarget();
    void BeginTargetPass();  // pCurTarget (or targets[0]) bound and remembered as the last target
    // Ping-pong: the next pass draws into the other target and reads the last one on unit 0.
    void NextPingPongPass();
    // For pass chains that write both targets and read the source again later: when the source
    // bound on unit 0 is this instance's own previous result, it is copied into the input texture
    // and bound from there, so no pass overwrites it.
    void CopySourceOutOfTargets();
    void DeleteTarget(RenderTarget* target);
    static void DrawQuad(float s0, float s1);
    // The fine mesh of the geometry effects: 100 × 60 quads over (-1, -1)..(1, 1), s from s0 to
    // s1, t from 0 to 1, the running coordinates advanced by single-precision steps.
    static void DrawMesh(float s0, float s1);
    // Binds the current target, remembers it as the last one and clears colour and depth to 0;
    // -1 when there is no target.
    int ClearColorAndDepth();

    // Sampling state of `texture`, bound on the active unit, kept by a pass that re-filters a
    // texture it may have borrowed from a producer (for its own input textures nothing is kept).
    struct SamplingState {
        GLuint texture = 0;
        GLint minFilter = 0;
        GLint magFilter = 0;
        GLfloat anisotropy = 0.0f;
        GLfloat lodBias = 0.0f;
    };
    SamplingState SaveSampling(GLuint texture) const;
    static void RestoreSampling(const SamplingState& state);
    // Gives the bound texture the driver's largest anisotropy (when it reports one above 0), or
    // none. A picture drawn without distortion takes none: some drivers' anisotropic sampling
    // ignores the magnification filter and would blur it.
    static void SetAnisotropy(bool useMax);
    // Undoes UseProgramOrTexturing: unbinds the texture of the active unit and switches the
    // program state off again.
    static void EndProgram();

    // For passes of their own: make the program current (fixed-function texturing of unit 0
    // without one), and afterwards unbind units count-1..0, leave the program state and wait.
    void UseProgramOrTexturing();
    void FinishPass(int count);
    // The default pass without mipmaps: units 0..count-1 sampled nearest, one quad per frame or
    // field over a cleared target, blending (source alpha over) when asked. -1 without targets.
    int RenderNearest(int count, bool blend);

    // Nearest sampling without anisotropy on the textures bound on units 0..count-1, for one
    // pass; a texture borrowed from a producer gets its sampling state back when the guard ends.
    // Unit 0 is active afterwards.
    class PassSampling {
    public:
        PassSampling(const GpuEffectBase& effect, int count);
        ~PassSampling();
        PassSampling(const PassSampling&) = delete;
        PassSampling& operator=(const PassSampling&) = delete;

    private:
        SamplingState saved[3];
        int count;
    };

    // Reads the bound framebuffer into host memory: a picture of `want`, never more than `limit`
    // bytes. Returns the OR of the GL errors; binds framebuffer 0 afterwards.
    int ReadInto(Shape want, GLenum format, unsigned char* pixels, std::int64_t limit) const;

    // The half of a field-split source that field pass `field` reads (1 left, 2 right); 0 when
    // the pass reads the whole source, as a frame pass or a field pass over a frame source does.
    int SourceHalf(int field) const {
        return field != 0 && output.iGpuFieldMode != 0 && inputFieldMode[0] != 0 ? field : 0;
    }
    int FrameWidth() const { return output.iWidth; }
    int FrameHeight() const { return output.iHeight; }

    const EffectDesc& desc;
    void* const paramsCopy;
    const std::size_t paramsSize;

    TessaroKernel* kernel = nullptr;
    void* hContext = nullptr;
    GpuCpuBuffer inputs[3];
    GpuCpuBuffer output;
    int inputFieldMode[3] = {};
    int iExtraInputs = 0;
    GLuint inputTex[3] = {};
    GLuint readPbo = 0;
    GLuint boundTex[3] = {};
    int useMipmaps = 1;
    int useFboTexture = 1;
    int isLumaUpload = 0;
    int isYuy2 = 0;
    int isPackedYuv = 0;
    RenderTarget targets[2];
    int useSecondTarget = 1;
    GLint targetFormat[6] = {};
    // The order the effect's read-backs of a destination ask for: GL_BGRA for ReadBack; an
    // effect that reads its targets itself says which.
    GLenum readBackOrder = GL_BGRA;
    // Order of the data the colour textures of new targets are made from: readBackOrder when
    // the destination is read back, GL_RGBA otherwise.
    GLenum targetOrder = GL_RGBA;
    RenderTarget* pLastTarget = nullptr;
    RenderTarget* pCurTarget = nullptr;
    const void* pParams = nullptr;
    int isInitialized = 0;

    GLuint hFragShader = 0;
    GLuint hVertShader = 0;
    GLuint hProgram = 0;

private:
    struct CallSource {
        GpuCpuBuffer* record = nullptr;
        GpuCpuBuffer snapshot{};
        bool onGpu = false;
    };
    // GL's initial GL_TEXTURE_MAX_LEVEL: every level of the chain.
    static constexpr GLint kEveryLevel = 1000;
    struct TextureContent {
        Shape shape;
        int luma = 0;
        const unsigned char* pixels = nullptr;
        int version = 0;
        bool filled = false;
        bool mipmapsCurrent = false;  // the levels below 0 were built from the present level 0
        GLint highestLevel = kEveryLevel;  // GL_TEXTURE_MAX_LEVEL
    };
    GLint HighestLevelRead(const TextureContent& content) const;
    // GL_TEXTURE_MAX_LEVEL and the minification filter that goes with it, on the bound texture.
    void SetHighestLevel(TextureContent* content, GLint level) const;

    // A record names its producer by address only, and a freed address can come back as another
    // instance: a producer is trusted only for a record it published itself, at the version that
    // publication gave, while the target it drew into is still there.
    struct Publication {
        const GpuCpuBuffer* record = nullptr;
        std::int32_t version = 0;
    };
    static constexpr int kPublications = 16;  // records one instance is trusted for at a time
    bool Holds(const GpuCpuBuffer& record) const;
    void Remember(const GpuCpuBuffer& record);

    const CallSource* Captured(const GpuCpuBuffer* record) const;
    bool SourceOnGpu(const GpuCpuBuffer* record) const;
    int UploadSources(GpuCpuBuffer* const* sources, int count, bool nullIsError);
    int UploadTo(int unit, const GpuCpuBuffer& record, const unsigned char* pixels, Shape shape);
    void BindSource(int unit, GpuCpuBuffer* source, bool applyFieldArg);
    bool HoldsCallSource(const RenderTarget& target) const;
    void CreateFboTarget(Shape shape, RenderTarget* target);
    void DeleteRetired();

    std::vector<GLint> locations;
    std::string buildLog;
    TextureContent texContent[3];
    CallSource callSources[3];
    int callSourceCount = 0;
    RenderTarget retired[2];
    Shape pboShape;
    int uploadCount = 0;
    Publication publications[kPublications];
    int nextPublication = 0;
};

// Copies at most `bytes` out of the bound pixel-pack buffer into `pixels`, and never more than
// the buffer really holds (GL_BUFFER_SIZE), whatever shape its owner remembers for it; nothing
// when it cannot be mapped. GL errors are left for the caller to read.
void CopyFromPackBuffer(void* pixels, std::int64_t bytes);

// Resets a record to the engine's empty picture: all zero, aspect 16 : 9.
void ResetRecord(GpuCpuBuffer* record);

// Points the sampler uniforms names[i] at texture unit i; the program must be linked (0 does nothing).
void SetSamplerUnits(GLuint program, std::initializer_list<const char*> names);

// A pair of record values bound for single-precision matrices: non-finite ones become `neutral`,
// finite ones are held within ±1e6, beyond which a geometry effect's picture is far outside the
// view (or the view inside it) and the matrices still stay finite.
void SanitizePair(double (&pair)[2], double neutral);

}  // namespace tessaro
