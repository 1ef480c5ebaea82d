/*
 * Carries an effect call from host records through GL textures to a published or read-back result.
 * SetInput and SetOutput keep textures and targets while their shape lasts, the upload calls fill
 * the textures unless the source is already on the GPU, BindSource picks the own texture or the
 * producer's last target, and a render draws into pCurTarget. PublishResult and ReadBack then
 * raise the version counters by which later calls tell the newer copy. BeginCall snapshots the
 * sources so that they are judged by their state at entry; EndCall drops the snapshots and the
 * targets set aside for them.
 */
#include "effects/base/GpuEffectBase.h"

#include "kernel/TessaroKernel.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <limits>

namespace tessaro {

void ResetRecord(GpuCpuBuffer* record) {
    *record = GpuCpuBuffer{};
    record->fAspectX = 16.0f;
    record->fAspectY = 9.0f;
}

// NaN and both infinities become neutral, while finite values are clamped: 5e7 turns into 1e6, an
// infinity into neutral and not into the limit. The finite test has to come first, because
// std::clamp would let a NaN through.
void SanitizePair(double (&pair)[2], double neutral) {
    constexpr double kLimit = 1.0e6;
    for (double& v : pair) v = std::isfinite(v) ? std::clamp(v, -kLimit, kLimit) : neutral;
}

// Only a major above 1 counts, and only when it exceeds the minor by more than 1/1024, so rounding
// in an equal scale does not. Major 2 with minor 2 compares 2 > 2.00195 and is false; major 2 with
// minor 1 compares 2 > 1.00098 and is true.
bool ShrinksUnequally(Footprint f) {
    return f.major > 1.0f && f.major > f.minor * (1.0f + 1.0f / 1024);
}

// Answers for the texture bound on the active unit, so the caller binds first. GL knows nothing of
// fields, so fieldMode keeps the default of Shape.
Shape BoundTextureShape() {
    Shape shape;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &shape.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &shape.height);
    return shape;
}

void SetFootprintAnisotropy(bool useMax, Footprint f, Shape texture) {
    // glGetFloatv leaves the variable alone when the extension is missing. 0 therefore means no
    // anisotropic filtering, and the max below keeps the divisor at 1 or more.
    GLfloat maxAniso = 0.0f;
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAniso);
    const float probes = std::max(maxAniso, 1.0f);
    const float extent = static_cast<float>(std::max({texture.width, texture.height, 1}));
    // Written so that NaN fails the test.
    const bool coverable = f.major <= probes * extent;
    const bool use = useMax && maxAniso > 0.0f && coverable;
    float bias = 0.0f;
    // With 16 probes a footprint of 64 by 2 gives 64 / 32 = 2 and a bias of 1; one of 16 by 2
    // gives 0.5, whose negative logarithm is raised to 0, so the bias never sharpens.
    if (use) bias = std::max(0.0f, std::log2(f.major / (probes * std::max(f.minor, 1.0f))));
    if (maxAniso > 0.0f) glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, use ? maxAniso : 1.0f);
    // Written in every case, so a bias from an earlier pass cannot linger on the texture.
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_LOD_BIAS, bias);
}

// A field mode puts the two fields side by side, each with half the lines: 1920 x 1080 becomes
// 3840 x 540. The doubled width is computed in 64 bits and clamped, so it cannot wrap. An odd
// height loses its last line, and a height of 1 becomes 0, which RecordProblem turns down.
Shape FieldShape(int width, int height, int fieldMode) {
    if (fieldMode == 0) return {width, height, 0};
    const std::int64_t wide = std::int64_t{2} * width;
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    return {static_cast<int>(std::clamp(wide, kMin, kMax)), height / 2, fieldMode};
}

// A positive fieldArg forces that mode, a negative one takes the record's own isInterlaced, and 0
// means a whole frame whatever the record says.
Shape GpuShape(const GpuCpuBuffer& record, int fieldArg) {
    const int mode = fieldArg > 0 ? fieldArg : fieldArg < 0 ? record.isInterlaced : 0;
    return FieldShape(record.iWidth, record.iHeight, mode);
}

// Returns the first reason against a record, worded to follow a subject, or null when there is
// none. The sign checks come first because the product and the layout below count on positive
// sides. A maxTextureSize of 0 or less leaves out the GPU's limit.
const char* RecordProblem(const GpuCpuBuffer* record, int fieldArg, int maxTextureSize) {
    if (!record) return "is missing";
    if (record->iWidth <= 0 || record->iHeight <= 0) return "is not a picture size";
    // Both sides are below 2^31, so their product fits in 64 bits.
    const std::int64_t pixels = std::int64_t{record->iWidth} * record->iHeight;
    // Compared in pixels, so that four bytes each still fit a 32-bit int: the limit is 536870911,
    // and 16384 x 32768 is one pixel too many.
    if (pixels > std::numeric_limits<std::int32_t>::max() / 4) return "holds more than 2 GB of pixels";
    const Shape s = GpuShape(*record, fieldArg);
    if (s.width <= 0 || s.height <= 0) return "has too few lines for two fields";
    if (maxTextureSize > 0 && (s.width > maxTextureSize || s.height > maxTextureSize)) {
        return "exceeds the GPU's texture limit in this layout";
    }
    return nullptr;
}

bool IsValidRecord(const GpuCpuBuffer* record, int fieldArg, int maxTextureSize) {
    return RecordProblem(record, fieldArg, maxTextureSize) == nullptr;
}

namespace {

// Switches for the tests' references (SetAlwaysBuildLevels, SetReferenceTransfers).
bool gAlwaysBuildLevels = false;
// Shared by all effects in the process. SetOutput looks at it when it makes targets and ReadInto
// at each read, so a change leaves existing targets in the data order they were made with.
bool gReferenceTransfers = false;

// GLSL texts are kept as written; the version line goes in front as a string of its own.
const char* VersionLine(const char* text, std::size_t size) {
    // textureSize came with GLSL 1.30, so a text that mentions it anywhere gets that version. The
    // search goes by length because the text need not end in a NUL, and the minus 1 keeps the
    // query's own NUL out of the match.
    static const char kSizeQuery[] = "textureSize";
    const char* end = text + size;
    const bool query = std::search(text, end, kSizeQuery, kSizeQuery + sizeof kSizeQuery - 1) != end;
    return query ? "#version 130\n" : "#version 120\n";
}

void AppendInfoLog(GLuint object, bool isProgram, std::string* log) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    if (!log || length <= 0) return;
    std::string text(static_cast<std::size_t>(length), '\0');
    if (isProgram) {
        glGetProgramInfoLog(object, length, nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, text.data());
    }
    // The length GL reports includes the terminating NUL; going through c_str() keeps it out of
    // the log, where later messages are appended.
    log->append(text.c_str());
}

// Errors left from building a target would otherwise surface in the return value of the next
// upload or read. The count is bounded because glGetError can go on reporting an error when no
// context is usable, and an open loop would then never end.
void DrainGlErrors() {
    for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

}  // namespace

// Returns 0 when the text is missing, but a shader that does not compile is still returned, with
// its messages in the log; the failure then shows when BuildProgram links. The caller owns the
// result.
GLuint LoadShader(GLenum type, int id, std::string* log) {
    platform::TextResource text;
    if (!platform::FindTextResource(id, &text) || text.size == 0 || !text.data) {
        if (log) log->append("text resource " + std::to_string(id) + " not found\n");
        return 0;
    }
    const GLuint shader = glCreateShader(type == GL_FRAGMENT_SHADER ? GL_FRAGMENT_SHADER
                                                                      : GL_VERTEX_SHADER);
    const GLchar* strings[2] = {VersionLine(text.data, text.size), text.data};
    // -1 marks a NUL-terminated string, while the resource text goes with its own length. The
    // version line has to be the first string, since GLSL accepts it only ahead of the code.
    const GLint lengths[2] = {-1, static_cast<GLint>(text.size)};
    glShaderSource(shader, 2, strings, lengths);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        if (log) log->append("resource " + std::to_string(id) + " does not compile: ");
        AppendInfoLog(shader, false, log);
    }
    return shader;
}

// Both shaders are loaded even when the first is missing, so the log names the problems of both.
// Returns 0 unless the link succeeds; otherwise the caller owns the program.
GLuint BuildProgram(int fragmentId, int vertexId, std::string* log) {
    const GLuint frag = LoadShader(GL_FRAGMENT_SHADER, fragmentId, log);
    const GLuint vert = LoadShader(GL_VERTEX_SHADER, vertexId, log);
    GLuint program = 0;
    if (frag && vert) {
        program = glCreateProgram();
        glAttachShader(program, frag);
        glAttachShader(program, vert);
        glLinkProgram(program);
        GLint linked = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        // Detached whether or not the link worked, so that the deletes below free the shaders at
        // once instead of when the program goes.
        glDetachShader(program, frag);
        glDetachShader(program, vert);
        if (linked != GL_TRUE) {
            if (log) log->append("program does not link: ");
            AppendInfoLog(program, true, log);
            glDeleteProgram(program);
            program = 0;
        }
    }
    if (frag) glDeleteShader(frag);
    if (vert) glDeleteShader(vert);
    return program;
}

// paramsCopy is a borrowed pointer that is not freed here, so its storage has to outlive the
// effect; size bounds the copies into it and the reads from it. The body makes no GL call.
GpuEffectBase::GpuEffectBase(const EffectDesc& d, void* params, std::size_t size)
    : desc(d), paramsCopy(params), paramsSize(size) {
    for (GpuCpuBuffer& r : inputs) ResetRecord(&r);
    ResetRecord(&output);
    useMipmaps = desc.useMipmaps ? 1 : 0;
    iExtraInputs = desc.extraInputs ? 1 : 0;
}

// Needs the context that owns the GL objects, unless ForgetGlObjects ran before: then the names
// are 0 and neither release touches GL.
GpuEffectBase::~GpuEffectBase() {
    ReleaseProgram();
    ReleaseBuffers();
}

// A program that does not link is not kept, so the pass falls back to fixed-function texturing
// instead of drawing with whatever program happens to be current.
int GpuEffectBase::Init() {
    if (isInitialized == 1) return 0;
    // Set before the build, so a program that fails is not compiled again on each call; a release
    // clears it.
    isInitialized = 1;
    buildLog.clear();
    hProgram = BuildProgram(desc.fragmentId, desc.vertexId, &buildLog);
    if (!hProgram) {
        // The message carries only the first line; buildLog keeps the whole text. Init still
        // returns 0, because an effect without a program can draw.
        const std::string firstLine = buildLog.substr(0, buildLog.find('\n'));
        Fail("shaders %d and %d give no program (drawn without): %s", desc.fragmentId,
             desc.vertexId, firstLine.c_str());
    }
    // One slot per entry of desc.uniforms, in the same order. -1 stands for a uniform the program
    // does not have, often because the GLSL compiler dropped it as unused, and makes the setters
    // skip it.
    locations.assign(desc.uniforms.size(), -1);
    if (hProgram) {
        for (std::size_t i = 0; i < desc.uniforms.size(); ++i) {
            locations[i] = glGetUniformLocation(hProgram, desc.uniforms[i].name);
        }
    }
    return 0;
}

// Lets go of the program only; textures and targets stay until ReleaseBuffers.
int GpuEffectBase::Release() { return ReleaseProgram(); }
int GpuEffectBase::Reserved(int) { return 0; }

// A null pointer is remembered as well, but the copy keeps its earlier values and the result is
// -1. SetupPass reads the copy, so a change in the caller's block reaches the table's uniforms
// only through another call.
int GpuEffectBase::SetParams(const void* params) {
    pParams = params;
    if (!params) return -1;
    if (paramsCopy && paramsSize) std::memcpy(paramsCopy, params, paramsSize);
    return 0;
}

int GpuEffectBase::Render() { return RenderDefault(); }
int GpuEffectBase::RenderSecond() { return 0; }
int GpuEffectBase::ClearToColor(std::uint32_t) { return 0; }
int GpuEffectBase::ClearTarget() { return 0; }
int GpuEffectBase::PreReadBack() { return 0; }

// The number passed on is the field: 0 for the whole frame, 1 for the left half of the target, 2
// for the right half.
int GpuEffectBase::SetupFrame() {
    SetupPass(0);
    return 0;
}
int GpuEffectBase::SetupField1() {
    SetupPass(1);
    return 0;
}
int GpuEffectBase::SetupField2() {
    SetupPass(2);
    return 0;
}

// An index past the table, or a call before Init has sized it, gives -1, which the setters take as
// nothing to do.
GLint GpuEffectBase::Location(std::size_t i) const {
    return i < locations.size() ? locations[i] : -1;
}

// glUniform1f writes to the program in use, so this belongs after UseProgramOrTexturing and before
// the draw.
void GpuEffectBase::SetFloat(std::size_t i, float value) const {
    if (const GLint loc = Location(i); loc != -1) glUniform1f(loc, value);
}

void GpuEffectBase::SetInt(std::size_t i, int value) const {
    if (const GLint loc = Location(i); loc != -1) glUniform1i(loc, value);
}

void GpuEffectBase::SetExtraUniforms(int) {}

// Feeds the uniforms of the table from paramsCopy by byte offset, then sets the viewport. The
// program has to be in use already.
void GpuEffectBase::SetupPass(int field) {
    const auto* bytes = static_cast<const unsigned char*>(paramsCopy);
    for (std::size_t i = 0; i < desc.uniforms.size(); ++i) {
        const GLint loc = Location(i);
        if (loc == -1) continue;
        const Uniform& u = desc.uniforms[i];
        // The table has no value for these; their uniform keeps what other code gives it.
        if (u.source == Source::Computed) continue;
        if (u.source == Source::Selector) {
            glUniform1f(loc, static_cast<float>(field));
            continue;
        }
        if (u.source == Source::DoubleField) {
            double d = 0.0;
            // memcpy, because the offset need not be aligned for a double. A field that does not
            // fit in the block leaves the value at 0.
            if (bytes && u.offset + sizeof d <= paramsSize) std::memcpy(&d, bytes + u.offset, sizeof d);
            glUniform1f(loc, static_cast<float>(d) * u.scale);
            continue;
        }
        const int count = u.type == GlslType::Vec4 ? 4 : u.type == GlslType::Vec3 ? 3
                        : u.type == GlslType::Vec2 ? 2 : 1;
        float f[4] = {};
        std::int32_t n[4] = {};
        for (int c = 0; c < count; ++c) {
            // Components are four-byte fields in a row: a Vec3 at offset 8 reads 8, 12 and 16. In
            // a block of 16 bytes the third would end at 20, so the loop stops there and that
            // component stays 0.
            const std::size_t at = u.offset + 4 * static_cast<std::size_t>(c);
            if (!bytes || at + 4 > paramsSize) break;
            if (u.source == Source::FloatField) {
                std::memcpy(&f[c], bytes + at, 4);
                f[c] *= u.scale;
            } else {
                std::memcpy(&n[c], bytes + at, 4);
                f[c] = static_cast<float>(n[c]) * u.scale;
            }
        }
        switch (u.type) {
        // An IntField reaches an int uniform unscaled; other sources are scaled as floats and then
        // truncated toward zero, so 2.9 becomes 2.
        case GlslType::Int: glUniform1i(loc, u.source == Source::IntField ? n[0] : static_cast<GLint>(f[0])); break;
        case GlslType::Float: glUniform1f(loc, f[0]); break;
        case GlslType::Vec2: glUniform2f(loc, f[0], f[1]); break;
        case GlslType::Vec3: glUniform3f(loc, f[0], f[1], f[2]); break;
        case GlslType::Vec4: glUniform4f(loc, f[0], f[1], f[2], f[3]); break;
        }
    }
    // Runs after the table, so a value set there wins, and before the viewport, so a viewport set
    // there is replaced.
    SetExtraUniforms(field);
    const int w = FrameWidth();
    const int h = FrameHeight();
    if (field == 0) {
        glViewport(0, 0, w, h);
    } else {
        // The side-by-side layout of FieldShape: with a frame of 1920 x 1080, field 1 covers x
        // from 0 to 1919 and field 2 from 1920 to 3839, each 540 lines high.
        glViewport(field == 1 ? 0 : w, 0, w, h / 2);
    }
}

// Makes or keeps the texture of one unit without filling it. A missing record, an empty size or an
// index outside 0 to 2 gives -1; an extra input for an effect that takes none is ignored with 0.
int GpuEffectBase::SetInput(GpuCpuBuffer* record, int index) {
    if (!record || record->iWidth <= 0 || record->iHeight <= 0) return -1;
    if (index < 0 || index > 2) return -1;
    if (index > 0 && iExtraInputs <= 0) return 0;
    const Shape shape = GpuShape(*record, iFieldArg);
    TextureContent& content = texContent[index];
    // Shape and format agree, so the texture stays along with the notes on its content, and
    // UploadInput can still recognise an unchanged picture.
    if (inputTex[index] && content.shape == shape && content.luma == isLumaUpload) {
        inputs[index] = *record;
        return 0;
    }
    if (inputTex[index]) glDeleteTextures(1, &inputTex[index]);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glGenTextures(1, &inputTex[index]);
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + index));
    glBindTexture(GL_TEXTURE_2D, inputTex[index]);
    const GLenum format = isLumaUpload ? GL_LUMINANCE : GL_RGBA;
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), shape.width, shape.height, 0, format,
                 GL_UNSIGNED_BYTE, nullptr);
    if (useMipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        GLfloat maxAniso = 0.0f;
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAniso);
        if (maxAniso > 0.0f) glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, maxAniso);
    } else {
        // Only the magnifying filter is set, so minification keeps GL's default, which reads
        // mipmaps. Before a draw through that filter the levels have to be built or the texture
        // held at level 0, which GenerateMipmapsIfRead sees to; otherwise it is incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    // The environment mode belongs to the texture unit and matters only to fixed-function
    // texturing, the way an effect without a program draws.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_BLEND);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_MIRRORED_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_MIRRORED_REPEAT);
    glActiveTexture(GL_TEXTURE0);
    // A new texture holds no picture. With filled at false no version mark can pass for content,
    // so the next UploadInput uploads.
    content = TextureContent{shape, isLumaUpload, nullptr, 0, false};
    record->iTexWidth = shape.width;
    record->iTexHeight = shape.height;
    record->iTexFieldMode = shape.fieldMode;
    inputs[index] = *record;
    return 0;
}

// True when the target is the one this effect drew last and a source of the running call is this
// effect's own earlier result. BindSource will still read that target, so SetOutput must not
// delete it. The fallback to targets[0] is the same one BindSource uses.
bool GpuEffectBase::HoldsCallSource(const RenderTarget& target) const {
    const RenderTarget* own = pLastTarget ? pLastTarget : &targets[0];
    if (&target != own) return false;
    for (int i = 0; i < callSourceCount; ++i) {
        const CallSource& c = callSources[i];
        if (c.record && c.onGpu && c.snapshot.pOwner == this) return true;
    }
    return false;
}

// Targets are kept while the shape they were made for stays; the destination record is written
// either way, so any record can serve as destination.
int GpuEffectBase::SetOutput(GpuCpuBuffer* destination) {
    if (!destination || destination->iWidth <= 0 || destination->iHeight <= 0) return -1;
    output = *destination;
    const Shape shape = GpuShape(*destination, iFieldArg);
    if (!(targets[0].name && targets[0].shape == shape)) {
        RenderTarget* keptLast = nullptr;
        for (int i = 0; i < 2; ++i) {
            if (HoldsCallSource(targets[i])) {
                // Frees what an earlier rebuild may have parked in this slot before the assignment
                // overwrites its GL names. The target itself is moved with its names, not copied,
                // and lives until DeleteRetired.
                DeleteTarget(&retired[i]);
                retired[i] = targets[i];
                targets[i] = RenderTarget{};
                keptLast = &retired[i];
            } else if (targets[i].name) {
                DeleteTarget(&targets[i]);
            }
        }
        // Chosen once, from the destination that caused the rebuild; later destinations of the
        // same shape use the targets as they are.
        targetOrder = destination->isReadBack && !gReferenceTransfers ? readBackOrder : GL_RGBA;
        targetFormat[0] = GL_RGBA;
        targetFormat[1] = GL_DEPTH_COMPONENT24;
        targetFormat[2] = 8;
        targetFormat[3] = 24;
        CreateFboTarget(shape, &targets[0]);
        if (useSecondTarget == 1) CreateFboTarget(shape, &targets[1]);
        pCurTarget = &targets[0];
        // Points at the retired picture if there is one, so that BindSource finds it. Otherwise it
        // is null, as the new targets hold no result yet.
        pLastTarget = keptLast;
        // The published pictures went with the old targets, so Holds has to deny them even to
        // records whose counters look current. A source of the running call is still answered from
        // its snapshot.
        for (Publication& p : publications) p = Publication{};
        if (readPbo) glDeleteBuffers(1, &readPbo);
        glGenBuffers(1, &readPbo);
        glBindBuffer(GL_PIXEL_PACK_BUFFER, readPbo);
        // Sized for the whole target at four bytes per pixel. The product is formed in 64 bits,
        // and pboShape remembers the size for ReadThroughPbo.
        glBufferData(GL_PIXEL_PACK_BUFFER,
                     static_cast<GLsizeiptr>(std::int64_t{shape.width} * shape.height * 4), nullptr,
                     GL_STREAM_READ);
        glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
        pboShape = shape;
    }
    destination->iGpuWidth = shape.width;
    destination->iGpuHeight = shape.height;
    destination->pOwner = this;
    destination->iGpuFieldMode = shape.fieldMode;
    // Copied a second time to take in the iGpu fields just written: DrawFrameOrFields and
    // PublishResult read them from output.
    output = *destination;
    return 0;
}

// Overwrites the names in target without deleting any, so it has to be handed an empty one. It
// leaves no texture on unit 0 and no framebuffer bound.
void GpuEffectBase::CreateFboTarget(Shape shape, RenderTarget* target) {
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    target->isFbo = 1;
    target->shape = shape;
    glGenFramebuffers(1, &target->name);
    glActiveTexture(GL_TEXTURE0);
    glGenTextures(1, &target->colorTex);
    glBindTexture(GL_TEXTURE_2D, target->colorTex);
    // The internal format is GL_RGBA either way; the order of the (absent) data lets a driver
    // that stores what it is given keep the bytes in the order the read-back asks for, so the
    // read is a copy. llvmpipe does: a GL_BGRA read of a target made from GL_BGRA costs a
    // third of one made from GL_RGBA.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, shape.width, shape.height, 0, targetOrder,
                 GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_MIRRORED_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_MIRRORED_REPEAT);
    glBindFramebuffer(GL_FRAMEBUFFER, target->name);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target->colorTex, 0);
    glGenTextures(1, &target->depthTex);
    glBindTexture(GL_TEXTURE_2D, target->depthTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shape.width, shape.height, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_MIRRORED_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_MIRRORED_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_DEPTH_TEXTURE_MODE, GL_LUMINANCE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, target->depthTex, 0);
    // Completeness and the red depth are checked as a driver would report them; nothing acts on
    // the answer.
    (void)glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    DrainGlErrors();
}

// Deletes the names that are set and then blanks the struct, so a second call does nothing.
// Pointers to the struct stay valid but lead to an empty target.
void GpuEffectBase::DeleteTarget(RenderTarget* target) {
    if (target->name) glDeleteFramebuffers(1, &target->name);
    if (target->colorTex) glDeleteTextures(1, &target->colorTex);
    if (target->depthTex) glDeleteTextures(1, &target->depthTex);
    *target = RenderTarget{};
}

void GpuEffectBase::BindTarget(RenderTarget* target) {
    glBindFramebuffer(GL_FRAMEBUFFER, target ? target->name : 0);
}

// Switches without asking whether the other target exists. SetOutput makes the second one only
// when useSecondTarget is 1, and name 0 would mean the default framebuffer.
void GpuEffectBase::SwapTarget() {
    if (!pCurTarget) pCurTarget = &targets[0];
    pCurTarget = pCurTarget == &targets[0] ? &targets[1] : &targets[0];
}

void GpuEffectBase::BeginTargetPass() {
    if (!pCurTarget) pCurTarget = &targets[0];
    BindTarget(pCurTarget);
    // Recorded before anything is drawn. The sources have to be bound by now: a later BindSource
    // on this effect's own result would take the new target for the old picture.
    pLastTarget = pCurTarget;
}

// When unit 0 reads one of this effect's own targets, moves that picture into inputTex[0] and
// reads it from there, which leaves both targets free for drawing. In any other case nothing
// changes.
void GpuEffectBase::CopySourceOutOfTargets() {
    for (const RenderTarget& t : targets) {
        if (!t.colorTex || boundTex[0] != t.colorTex || !inputTex[0]) continue;
        TextureContent& content = texContent[0];
        glBindFramebuffer(GL_FRAMEBUFFER, t.name);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, inputTex[0]);
        // The existing storage is reused only for the same size and RGBA. A luma texture could not
        // hold the colours, so it takes the other branch and is redefined as GL_RGBA with the
        // target's size.
        if (content.shape.width == t.shape.width && content.shape.height == t.shape.height &&
            !content.luma) {
            glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, t.shape.width, t.shape.height);
        } else {
            glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 0, 0, t.shape.width, t.shape.height, 0);
        }
        // The texture no longer holds any memory picture; its highest level stays as it was.
        content = TextureContent{t.shape, 0, nullptr, 0, false, false, content.highestLevel};
        // Keeps the note of what unit 0 reads true; the assert in BeginDefaultPass and the save in
        // PassSampling go by it.
        boundTex[0] = inputTex[0];
        return;
    }
}

// The results of the steps are dropped and 0 is returned in any case, so an unusable record has to
// be caught before this, for instance with RecordProblem. A null second or third is turned down by
// SetInput without disturbing the others.
int GpuEffectBase::Prepare3(GpuCpuBuffer* first, GpuCpuBuffer* second, GpuCpuBuffer* third,
                            GpuCpuBuffer* destination) {
    SetOutput(destination);
    SetInput(first, 0);
    SetInput(second, 1);
    SetInput(third, 2);
    Init();
    return 0;
}

int GpuEffectBase::Prepare2(GpuCpuBuffer* first, GpuCpuBuffer* second, GpuCpuBuffer* destination) {
    SetOutput(destination);
    SetInput(first, 0);
    SetInput(second, 1);
    Init();
    return 0;
}

int GpuEffectBase::Prepare1(GpuCpuBuffer* source, GpuCpuBuffer* destination) {
    SetOutput(destination);
    SetInput(source, 0);
    Init();
    return 0;
}

// Freezes the sources as they are at entry. One record may be both source and destination, and
// SetOutput rewrites its pOwner and iGpu fields, after which IsOnGpu could answer differently.
// Null entries keep their place, and sources past the third are ignored.
void GpuEffectBase::BeginCall(GpuCpuBuffer* const* sources, int count) {
    callSourceCount = 0;
    for (int i = 0; i < count && i < 3; ++i) {
        CallSource& c = callSources[i];
        c.record = sources[i];
        if (c.record) c.snapshot = *c.record;
        c.onGpu = c.record && IsOnGpu(c.record);
        callSourceCount = i + 1;
    }
}

// Belongs after the last read of a source, since the retired targets that may hold one are deleted
// here.
void GpuEffectBase::EndCall() {
    callSourceCount = 0;
    DeleteRetired();
}

void GpuEffectBase::DeleteRetired() {
    for (RenderTarget& t : retired) {
        // Cleared before the delete, so that no later call takes a deleted texture for the last
        // result.
        if (pLastTarget == &t) pLastTarget = nullptr;
        if (t.name || t.colorTex) DeleteTarget(&t);
    }
}

// Matches by address, not by content. A record passed twice finds its first entry, which was taken
// at the same moment as the second.
const GpuEffectBase::CallSource* GpuEffectBase::Captured(const GpuCpuBuffer* record) const {
    for (int i = 0; i < callSourceCount; ++i) {
        if (callSources[i].record == record) return &callSources[i];
    }
    return nullptr;
}

// Inside a call the verdict taken at entry counts; for any other record, or outside a call, the
// live state does.
bool GpuEffectBase::SourceOnGpu(const GpuCpuBuffer* record) const {
    const CallSource* c = Captured(record);
    return c ? c->onGpu : IsOnGpu(record);
}

// Tells whether a record's picture can be sampled straight from the effect that published it.
// PublishResult raises iVersion and iGpuVersion, say to 5; a ReadBack then raises iVersion and
// iCpuVersion to 6. The last line compares 6 < 5, and the memory copy wins.
bool GpuEffectBase::IsOnGpu(const GpuCpuBuffer* record) const {
    if (!record || !record->pOwner) return false;
    // Asked before the pointer is followed: a record can outlive the effect it names, and the
    // kernel knows which effects exist.
    if (!kernel || !kernel->OwnsEffect(record->pOwner)) return false;
    const auto* owner = static_cast<const GpuEffectBase*>(record->pOwner);
    if (!owner->inputTex[0] || !owner->Holds(*record)) return false;
    // Without host memory the GPU copy is the only one.
    if (!record->pPixels) return true;
    if (record->iVersion == record->iGpuVersion) {
        if (record->iVersion == record->iCpuVersion) {
            // Both copies carry the same version, so neither is newer and the memory mode decides.
            return record->iMemMode == kMemModeGpuPreferred || record->iMemMode == kMemModeGpuPreferred2;
        }
        return true;
    }
    return record->iCpuVersion < record->iGpuVersion;
}

// Only a stated size can be too little: an iCpuSize of 0 or less passes, and so does a source on
// the GPU, whose memory is not read. At four bytes per pixel 1920 x 1080 needs 8294400.
bool GpuEffectBase::StatesTooLittleMemory(const GpuCpuBuffer& record, int bytesPerPixel) const {
    const std::int64_t needed = std::int64_t{record.iWidth} * record.iHeight * bytesPerPixel;
    return record.pPixels && record.iCpuSize > 0 && record.iCpuSize < needed && !IsOnGpu(&record);
}

// The texture has to have been made by SetInput with this shape, because glTexSubImage2D cannot
// enlarge it. The unit stays active on return.
int GpuEffectBase::UploadTo(int unit, const GpuCpuBuffer& record, const unsigned char* pixels,
                            Shape shape) {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, inputTex[unit]);
    const GLenum format = isLumaUpload ? GL_LUMINANCE : GL_RGBA;
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, shape.width, shape.height, format, GL_UNSIGNED_BYTE,
                    pixels);
    const int error = static_cast<int>(glGetError());
    glBindTexture(GL_TEXTURE_2D, 0);
    TextureContent& content = texContent[unit];
    content.pixels = pixels;
    content.version = record.iVersion;
    content.filled = true;
    // The smaller levels still show the previous picture; this makes GenerateMipmapsIfRead build
    // them again when they are read.
    content.mipmapsCurrent = false;
    ++uploadCount;
    return error;
}

int GpuEffectBase::UploadInput(GpuCpuBuffer* source) {
    if (!source) return -1;
    // The host's "unchanged" mark is honoured only for a texture that holds this very content.
    const TextureContent& content = texContent[0];
    // Equal version numbers alone are not enough: a different buffer fails the pointer test, and a
    // texture just remade by SetInput fails the filled test.
    if (source->iUploadedVersion == source->iVersion && content.filled &&
        content.pixels == source->pPixels && content.version == source->iVersion) {
        return 0;
    }
    // Nothing to upload, as BindSource will read the producer's target.
    if (SourceOnGpu(source)) return 0;
    if (!source->pPixels || !inputTex[0]) return -1;
    return UploadTo(0, *source, source->pPixels, GpuShape(*source, iFieldArg));
}

// The first source is required in any case; nullIsError decides about a later null, which
// UploadInputs2 refuses and UploadInputs3 skips. Missing pixels end the loop with -1, leaving
// earlier uploads in place. GL errors are or-ed together, so a nonzero result says that something
// failed but not always which error it was.
int GpuEffectBase::UploadSources(GpuCpuBuffer* const* sources, int count, bool nullIsError) {
    if (!sources[0]) return -1;
    int result = 0;
    for (int i = 0; i < count; ++i) {
        GpuCpuBuffer* s = sources[i];
        if (!s) {
            if (nullIsError) {
                result = -1;
                break;
            }
            continue;
        }
        if (SourceOnGpu(s)) continue;
        if (!s->pPixels) {
            result = -1;
            break;
        }
        // SetInput makes no texture for the extra inputs of an effect that takes none, so there is
        // nothing to fill.
        if (!inputTex[i]) continue;
        result |= UploadTo(i, *s, s->pPixels, GpuShape(*s, iFieldArg));
    }
    glActiveTexture(GL_TEXTURE0);
    return result;
}

int GpuEffectBase::UploadInputs3(GpuCpuBuffer* first, GpuCpuBuffer* second, GpuCpuBuffer* third) {
    GpuCpuBuffer* const sources[3] = {first, second, third};
    return UploadSources(sources, 3, false);
}

int GpuEffectBase::UploadInputs2(GpuCpuBuffer* first, GpuCpuBuffer* second) {
    GpuCpuBuffer* const sources[2] = {first, second};
    return UploadSources(sources, 2, true);
}

int GpuEffectBase::UploadPixels(const unsigned char* pixels, GpuCpuBuffer* record) {
    if (!record) return -1;
    // The caller's memory goes before the record's own; the record then only describes the
    // picture.
    if (!pixels) pixels = record->pPixels;
    if (!pixels || !inputTex[0]) return -1;
    if (record->iWidth != inputs[0].iWidth || record->iHeight != inputs[0].iHeight ||
        record->isInterlaced != inputs[0].isInterlaced) {
        SetInput(record, 0);
    }
    const Shape shape = FieldShape(record->iWidth, record->iHeight, record->isInterlaced ? 1 : 0);
    const int error = UploadTo(0, *record, pixels, shape);
    glActiveTexture(GL_TEXTURE0);
    return error;
}

// Picks the texture of one unit: the own one for a picture in memory, the producer's last target
// for one on the GPU. It also notes the source's field mode, which DrawFrameOrFieldsSplitUV uses
// for unit 0.
void GpuEffectBase::BindSource(int unit, GpuCpuBuffer* source, bool applyFieldArg) {
    const CallSource* captured = Captured(source);
    // The snapshot is preferred because SetOutput may have given the live record a new owner and
    // field mode since the call began.
    const GpuCpuBuffer& record = captured ? captured->snapshot : *source;
    GLuint texture = inputTex[unit];
    if (!SourceOnGpu(source)) {
        inputFieldMode[unit] = inputs[unit].isInterlaced;
    } else {
        auto* producer = static_cast<GpuEffectBase*>(record.pOwner);
        if (!producer->pLastTarget) producer->pLastTarget = &producer->targets[0];
        if (!pCurTarget) pCurTarget = &targets[0];
        // Reading our own previous result: draw into the other target.
        if (pCurTarget == producer->pLastTarget) SwapTarget();
        texture = producer->pLastTarget->colorTex;
        inputFieldMode[unit] = record.iGpuFieldMode;
    }
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, texture);
    boundTex[unit] = texture;
    // Only BindInput asks for this; with several sources each keeps its own field mode.
    if (applyFieldArg && iFieldArg > 0) inputFieldMode[unit] = iFieldArg;
}

int GpuEffectBase::BindInput(GpuCpuBuffer* source) {
    if (!source) return -1;
    glActiveTexture(GL_TEXTURE0);
    BindSource(0, source, true);
    return 0;
}

int GpuEffectBase::BindInputs3(GpuCpuBuffer* first, GpuCpuBuffer* second, GpuCpuBuffer* third) {
    GpuCpuBuffer* sources[3] = {first, second, third};
    for (int i = 0; i < 3; ++i) {
        if (sources[i]) BindSource(i, sources[i], false);
    }
    glActiveTexture(GL_TEXTURE0);
    return 0;
}

int GpuEffectBase::BindInputs2(GpuCpuBuffer* first, GpuCpuBuffer* second) {
    return BindInputs3(first, second, nullptr);
}

// Declares the destination to hold this effect's newest picture on the GPU. iCpuVersion is left
// where it was, which is how IsOnGpu sees that the memory copy is older.
int GpuEffectBase::PublishResult(GpuCpuBuffer* destination) {
    if (!destination) return -1;
    destination->iGpuTag = output.iTag;
    destination->iGpuWidth = output.iGpuWidth;
    destination->iGpuHeight = output.iGpuHeight;
    destination->iGpuFieldMode = output.iGpuFieldMode;
    destination->iVersion = NextVersion(destination->iVersion);
    destination->pOwner = this;
    destination->iGpuVersion = destination->iVersion;
    // Comes last because it stores the iGpuVersion just raised.
    Remember(*destination);
    return 0;
}

// Goes by the record's address and its version together, so a copy of a record at another address
// is not recognised.
bool GpuEffectBase::Holds(const GpuCpuBuffer& record) const {
    for (const Publication& p : publications) {
        if (p.record == &record) return p.version == record.iGpuVersion;
    }
    return false;
}

// A known record updates its own slot. A new one takes the slots in turn, so once kPublications
// new records have followed, an old one is forgotten, Holds turns false and its picture has to
// come from memory.
void GpuEffectBase::Remember(const GpuCpuBuffer& record) {
    for (Publication& p : publications) {
        if (p.record == &record) {
            p.version = record.iGpuVersion;
            return;
        }
    }
    publications[nextPublication] = Publication{&record, record.iGpuVersion};
    nextPublication = (nextPublication + 1) % kPublications;
}

// Works on the buffer bound to GL_PIXEL_PACK_BUFFER. It copies the smaller of the request and the
// buffer's size, and leaves pixels untouched when the buffer cannot be mapped.
void CopyFromPackBuffer(void* pixels, std::int64_t bytes) {
    GLint size = 0;  // the buffers here hold a record of at most 2^31 - 1 bytes
    glGetBufferParameteriv(GL_PIXEL_PACK_BUFFER, GL_BUFFER_SIZE, &size);
    const std::int64_t n = std::min<std::int64_t>(bytes, size);
    if (n <= 0) return;
    if (const void* mapped = glMapBuffer(GL_PIXEL_PACK_BUFFER, GL_READ_ONLY)) {
        std::memcpy(pixels, mapped, static_cast<std::size_t>(n));
        glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
    }
}

namespace {

// Reads the bound framebuffer through the pack buffer and copies at most `limit` bytes out.
int ReadThroughPbo(GLuint pbo, Shape pboShape, Shape want, GLenum format, unsigned char* pixels,
                   std::int64_t limit) {
    int error = 0;
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, pbo);
    error |= static_cast<int>(glGetError());
    const std::int64_t capacity = std::int64_t{pboShape.width} * pboShape.height * 4;
    const std::int64_t wanted = std::int64_t{want.width} * want.height * 4;
    // Never more than the buffer holds: a shape it was not made for is read in its own shape.
    const Shape read = wanted <= capacity ? want : pboShape;
    // Null is an offset into the bound pack buffer, not an address.
    glReadPixels(0, 0, read.width, read.height, format, GL_UNSIGNED_BYTE, nullptr);
    error |= static_cast<int>(glGetError());
    const std::int64_t n = std::min({limit, capacity, std::int64_t{read.width} * read.height * 4});
    if (pbo && n > 0) {
        CopyFromPackBuffer(pixels, n);
        error |= static_cast<int>(glGetError());
    }
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    // Unbound on the way out, so a second read needs its target bound again.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return error;
}

// Reads the bound framebuffer straight into host memory, a picture of `want` in rows of
// want.width pixels, and never more than `limit` bytes: whole rows, then whole pixels of the next
// row, then the first bytes of one more pixel.
int ReadDirect(Shape want, GLenum format, unsigned char* pixels, std::int64_t limit) {
    glActiveTexture(GL_TEXTURE0);
    // With a pack buffer bound, pixels would be taken as an offset into it.
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    int error = static_cast<int>(glGetError());
    const std::int64_t row = std::int64_t{want.width} * 4;
    const std::int64_t n = std::min(limit, row * want.height);
    // With 4 x 3 pixels and a limit of 38, a row is 16 bytes: two whole rows take 32, one whole
    // pixel 4 more, and the last 2 bytes come from the next pixel. The test on n also keeps a
    // width of 0 from dividing by zero.
    const auto rows = static_cast<GLsizei>(n > 0 ? n / row : 0);
    if (rows > 0) {
        glReadPixels(0, 0, want.width, rows, format, GL_UNSIGNED_BYTE, pixels);
        error |= static_cast<int>(glGetError());
    }
    const std::int64_t rest = n - rows * row;
    if (rest > 0) {
        unsigned char* at = pixels + rows * row;
        const auto whole = static_cast<GLsizei>(rest / 4);
        if (whole > 0) glReadPixels(0, rows, whole, 1, format, GL_UNSIGNED_BYTE, at);
        if (rest % 4) {
            // glReadPixels writes whole pixels only, so the last one is read aside and just the
            // bytes within the limit are copied.
            unsigned char pixel[4] = {};
            glReadPixels(whole, rows, 1, 1, format, GL_UNSIGNED_BYTE, pixel);
            std::memcpy(at + 4 * whole, pixel, static_cast<std::size_t>(rest % 4));
        }
        error |= static_cast<int>(glGetError());
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return error;
}

}  // namespace

void GpuEffectBase::SetReferenceTransfers(bool reference) { gReferenceTransfers = reference; }

int GpuEffectBase::ReadInto(Shape want, GLenum format, unsigned char* pixels, std::int64_t limit) const {
    // Straight into host memory is the faster read on llvmpipe (the pack buffer adds a copy of
    // every byte); the reference reads through the pack buffer.
    if (gReferenceTransfers) return ReadThroughPbo(readPbo, pboShape, want, format, pixels, limit);
    return ReadDirect(want, format, pixels, limit);
}

// Reads whichever framebuffer is bound; after a render that is the target just drawn, because
// FinishPass leaves it bound. The memory receives the layout of the GPU picture, two fields side
// by side included, and the record's field modes are set to match.
int GpuEffectBase::ReadBack(GpuCpuBuffer* destination) {
    if (!destination || !destination->pPixels) return -1;
    const GpuCpuBuffer& d = *destination;
    const Shape want = FieldShape(d.iWidth, d.iHeight, d.iGpuFieldMode);
    destination->isInterlaced = d.iGpuFieldMode;
    destination->iCpuFieldMode = d.iGpuFieldMode;
    // The stated size caps the write: a smaller buffer gets the start of the picture, and a size
    // of 0 or less lets no byte through.
    const std::int64_t limit = std::min<std::int64_t>(std::int64_t{want.width} * want.height * 4,
                                                       std::max(d.iCpuSize, 0));
    const int error = ReadInto(want, GL_BGRA, destination->pPixels, limit);
    destination->iVersion = NextVersion(destination->iVersion);
    // iGpuVersion stays behind, so from here on the memory copy counts as the newer one.
    destination->iCpuVersion = destination->iVersion;
    return error;
}

// The raw-memory form: it reads in GL_RGBA where ReadBack uses GL_BGRA, and leaves the version
// counters alone. iCpuSize is not consulted, so pixels has to hold the whole picture.
int GpuEffectBase::ReadBackPixels(unsigned char* pixels, GpuCpuBuffer* record) {
    if (!record) return -1;
    if (!pixels) pixels = record->pPixels;
    if (!pixels) return -1;
    const Shape want = FieldShape(record->iWidth, record->iHeight, record->isInterlaced ? 1 : 0);
    return ReadInto(want, GL_RGBA, pixels, std::int64_t{want.width} * want.height * 4);
}

// With identity matrices the corners at -1 and 1 fall on the edges of the viewport. s0 and s1
// choose the part of the source across: 0 to 0.5 is its left field. t runs upward with y, so the
// picture is not flipped.
void GpuEffectBase::DrawQuad(float s0, float s1) {
    glBegin(GL_QUADS);
    glTexCoord2f(s0, 0.0f);
    glVertex2f(-1.0f, -1.0f);
    glTexCoord2f(s1, 0.0f);
    glVertex2f(1.0f, -1.0f);
    glTexCoord2f(s1, 1.0f);
    glVertex2f(1.0f, 1.0f);
    glTexCoord2f(s0, 1.0f);
    glVertex2f(-1.0f, 1.0f);
    glEnd();
}

// The same area as DrawQuad in 100 x 60 = 6000 quads, which gives a vertex shader points between
// the corners to move.
void GpuEffectBase::DrawMesh(float s0, float s1) {
    constexpr int kColumns = 100;
    constexpr int kRows = 60;
    const float dx = 2.0f / kColumns;
    const float dy = 2.0f / kRows;
    const float ds = (s1 - s0) / kColumns;
    const float dt = 1.0f / kRows;
    glBegin(GL_QUADS);
    float y = -1.0f;
    float t = 0.0f;
    for (int row = 0; row < kRows; ++row) {
        float x = -1.0f;
        // Restarted for each row, so rounding from the additions does not carry over from row to
        // row.
        float s = s0;
        for (int column = 0; column < kColumns; ++column) {
            glTexCoord2f(s, t);
            glVertex2f(x, y);
            glTexCoord2f(s + ds, t);
            glVertex2f(x + dx, y);
            glTexCoord2f(s + ds, t + dt);
            glVertex2f(x + dx, y + dy);
            glTexCoord2f(s, t + dt);
            glVertex2f(x, y + dy);
            x += dx;
            s += ds;
        }
        y += dy;
        t += dt;
    }
    glEnd();
}

int GpuEffectBase::ClearColorAndDepth() {
    if (!targets[0].name) return -1;
    BeginTargetPass();
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return 0;
}

// Reads the texture bound on the active unit, so texture has to be bound there first. Another
// effect's texture must get its filters back after the pass; for one of the own inputs, or none,
// the empty state makes RestoreSampling do nothing.
GpuEffectBase::SamplingState GpuEffectBase::SaveSampling(GLuint texture) const {
    SamplingState state;
    const bool own = texture == inputTex[0] || texture == inputTex[1] || texture == inputTex[2];
    if (!texture || own) return state;
    state.texture = texture;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &state.minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &state.magFilter);
    GLfloat maxAniso = 0.0f;
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAniso);
    if (maxAniso > 0.0f) glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &state.anisotropy);
    glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_LOD_BIAS, &state.lodBias);
    return state;
}

void GpuEffectBase::RestoreSampling(const SamplingState& state) {
    if (!state.texture) return;
    glBindTexture(GL_TEXTURE_2D, state.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, state.minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, state.magFilter);
    if (state.anisotropy > 0.0f) {
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, state.anisotropy);
    }
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_LOD_BIAS, state.lodBias);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void GpuEffectBase::SetAnisotropy(bool useMax) {
    GLfloat maxAniso = 0.0f;
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAniso);
    if (maxAniso > 0.0f) {
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, useMax ? maxAniso : 1.0f);
    }
}

void GpuEffectBase::EndProgram() {
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_FRAGMENT_PROGRAM_ARB);
    glDisable(GL_TEXTURE_2D);
}

int GpuEffectBase::DrawFrameOrFields() {
    return DrawFrameOrFields([] { DrawQuad(0.0f, 1.0f); });
}

// The layout of the output decides: one draw for a whole frame, otherwise one per field with the
// viewport and selector set anew before each. draw is a plain function pointer, so it cannot carry
// captured state.
int GpuEffectBase::DrawFrameOrFields(void (*draw)()) {
    if (output.iGpuFieldMode == 0) {
        SetupFrame();
        draw();
    } else {
        SetupField1();
        draw();
        SetupField2();
        draw();
    }
    return 0;
}

// A whole-frame source is drawn in full into both halves of a two-field output. A two-field source
// gives its left half, 0 to 0.5, to field 1 and its right half to field 2, so the fields do not
// mix.
int GpuEffectBase::DrawFrameOrFieldsSplitUV() {
    if (output.iGpuFieldMode == 0) {
        SetupFrame();
        DrawQuad(0.0f, 1.0f);
    } else if (inputFieldMode[0] == 0) {
        SetupField1();
        DrawQuad(0.0f, 1.0f);
        SetupField2();
        DrawQuad(0.0f, 1.0f);
    } else {
        SetupField1();
        DrawQuad(0.0f, 0.5f);
        SetupField2();
        DrawQuad(0.5f, 1.0f);
    }
    return 0;
}

void GpuEffectBase::NextPingPongPass() {
    // Fetched before the swap, while it still names the picture to read. Repeated calls go from
    // target 0 to 1 and back to 0, so both targets have to exist.
    RenderTarget* const previous = pLastTarget ? pLastTarget : &targets[0];
    SwapTarget();
    assert(pCurTarget != previous);
    BindTarget(pCurTarget);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, previous->colorTex);
    pLastTarget = pCurTarget;
}

int GpuEffectBase::DrawPasses() { return DrawFrameOrFields(); }

// An effect that leaves pixels uncovered has to answer false: on true RenderDefault asks for no
// clear, and the gaps would show what the target held before.
bool GpuEffectBase::DrawsWholeTarget() const { return true; }

int GpuEffectBase::RenderDefault() {
    BeginDefaultPass(!DrawsWholeTarget());
    DrawPasses();
    EndDefaultPass();
    return 0;
}

void GpuEffectBase::ClearAndTakeProgram(bool clear) {
    glDisable(GL_DEPTH_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    if (clear) glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    UseProgramOrTexturing();
}

// Clears nothing itself: depth left in the target stays in force unless ClearColorAndDepth ran
// before.
void GpuEffectBase::BeginDepthPass() {
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_LIGHTING);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_TEXTURE_2D);
    BeginTargetPass();
    UseProgramOrTexturing();
}

void GpuEffectBase::BeginDefaultPass(bool clear) {
    BeginTargetPass();
    // Sampling a texture while drawing into it is undefined in GL. BindSource avoids it by
    // swapping targets, CopySourceOutOfTargets by copying the source away.
    assert(!pCurTarget->colorTex || boundTex[0] != pCurTarget->colorTex);
    glDisable(GL_BLEND);
    ClearAndTakeProgram(clear);
    // Has to follow BeginTargetPass, because HighestLevelRead compares the source with pCurTarget.
    GenerateMipmapsIfRead();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void GpuEffectBase::SetAlwaysBuildLevels(bool always) { gAlwaysBuildLevels = always; }

// Level 0 is enough only when the effect reads one to one, uses no mipmaps and the source is no
// larger than the target on either side. 1920 x 1080 into 3840 x 2160 gives 0; the reverse shrinks
// and gives kEveryLevel.
GLint GpuEffectBase::HighestLevelRead(const TextureContent& content) const {
    const bool oneToOne = desc.readsOneToOne && !useMipmaps && pCurTarget &&
                          content.shape.width <= pCurTarget->shape.width &&
                          content.shape.height <= pCurTarget->shape.height;
    return oneToOne ? 0 : kEveryLevel;
}

// Changes the texture bound on the active unit, and content has to be the entry for that same
// texture.
void GpuEffectBase::SetHighestLevel(TextureContent* content, GLint level) const {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level);
    // Held at level 0 the texture samples its nearest texel whether it magnifies or minifies;
    // said as the minification filter, it spares llvmpipe the level of detail of every sample.
    const GLint chain = useMipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, level == 0 ? GL_NEAREST : chain);
    content->highestLevel = level;
}

void GpuEffectBase::GenerateMipmapsIfRead() {
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    for (int i = 0; i < 3; ++i) {
        if (!inputTex[i] || static_cast<GLuint>(bound) != inputTex[i]) continue;
        TextureContent& content = texContent[i];
        // A read at one texel per pixel means the texel under the pixel. The driver's level of
        // detail there is 0 give or take its rounding, and a hair above 0 would blend in level 1
        // with a tiny weight; held at level 0 the texture samples its texels alone, as a GPU does
        // at exactly one texel per pixel, and no level is built.
        const GLint highest = HighestLevelRead(content);
        if (gAlwaysBuildLevels) {
            // The reference: every level of each new picture built, then read as below.
            if (content.highestLevel != kEveryLevel) SetHighestLevel(&content, kEveryLevel);
            glGenerateMipmap(GL_TEXTURE_2D);
            content.mipmapsCurrent = true;
        }
        if (highest != content.highestLevel) {
            // While the texture was held at a lower level the ones above were not kept up, so
            // raising the limit makes them stale.
            if (highest > content.highestLevel) content.mipmapsCurrent = false;
            SetHighestLevel(&content, highest);
        }
        // Comes after SetHighestLevel, because glGenerateMipmap stops at GL_TEXTURE_MAX_LEVEL. The
        // flag makes a second pass over the same picture reuse the levels.
        if (highest > 0 && !content.mipmapsCurrent) {
            glGenerateMipmap(GL_TEXTURE_2D);
            content.mipmapsCurrent = true;
        }
        return;
    }
    GLint minFilter = GL_NEAREST_MIPMAP_LINEAR;
    // Not one of the own inputs, for instance another effect's target. There is no note of its
    // content, so its own filter decides: the targets made here use GL_NEAREST and need no levels.
    if (bound) glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    if (minFilter != GL_NEAREST && minFilter != GL_LINEAR) glGenerateMipmap(GL_TEXTURE_2D);
}

void GpuEffectBase::EndDefaultPass() { FinishPass(1); }

int GpuEffectBase::RenderWholeTarget() {
    BeginDefaultPass();
    SetupPass(0);
    // Replaces the viewport from SetupPass, which covers one frame's size, so that a two-field
    // layout is drawn in one go: 3840 x 540 instead of 1920 x 1080.
    glViewport(0, 0, output.iGpuWidth, output.iGpuHeight);
    DrawQuad(0.0f, 1.0f);
    // Left enabled after this pass, as the effects that use it expect of the GL state.
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    EndDefaultPass();
    return 0;
}

// Clears the handles after the delete, so a second call touches no GL object. Resetting
// isInitialized makes the next Init build the program again.
int GpuEffectBase::ReleaseProgram() {
    if (hProgram) {
        if (hFragShader) glDetachShader(hProgram, hFragShader);
        if (hVertShader) glDetachShader(hProgram, hVertShader);
    }
    if (hFragShader) glDeleteShader(hFragShader);
    if (hVertShader) glDeleteShader(hVertShader);
    if (hProgram) glDeleteProgram(hProgram);
    hFragShader = hVertShader = hProgram = 0;
    ResetRecord(&inputs[0]);
    ResetRecord(&output);
    isInitialized = 0;
    return 0;
}

int GpuEffectBase::ReleaseBuffers() {
    // GL is called only when something exists, so an effect that never made an object, or went
    // through ForgetGlObjects, can be released without a context.
    if (readPbo || inputTex[0] || inputTex[1] || inputTex[2] || targets[0].name || targets[1].name ||
        retired[0].name || retired[1].name) {
        glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (readPbo) glDeleteBuffers(1, &readPbo);
        for (GLuint& t : inputTex) {
            if (t) glDeleteTextures(1, &t);
        }
        for (RenderTarget& t : targets) DeleteTarget(&t);
        for (RenderTarget& t : retired) DeleteTarget(&t);
    }
    readPbo = 0;
    for (GLuint& t : inputTex) t = 0;
    for (TextureContent& c : texContent) c = TextureContent{};
    pLastTarget = nullptr;
    pCurTarget = nullptr;
    pboShape = Shape{};
    ResetRecord(&inputs[0]);
    ResetRecord(&output);
    isInitialized = 0;
    return 0;
}

// Drops the names without deleting them, for a context that is already gone: a later delete could
// hit objects of another context that happen to have the same numbers.
void GpuEffectBase::ForgetGlObjects() {
    hFragShader = hVertShader = hProgram = 0;
    readPbo = 0;
    for (GLuint& t : inputTex) t = 0;
    for (RenderTarget& t : targets) t = RenderTarget{};
    for (RenderTarget& t : retired) t = RenderTarget{};
}

// The result is -1 in any case, so a caller can return it directly. Without a kernel the message
// is dropped.
int GpuEffectBase::Fail(const char* format, ...) {
    if (!kernel) return -1;
    va_list args;
    va_start(args, format);
    kernel->FailV(format, args);
    va_end(args);
    return -1;
}

// Both pointers are borrowed and not released here. Without a kernel IsOnGpu is false for every
// record and Fail stays silent.
void GpuEffectBase::Attach(TessaroKernel* k, void* context) {
    kernel = k;
    hContext = context;
}

// While this object lives, the first n bound units sample their nearest texel without anisotropy.
// A unit with nothing bound keeps an empty saved state, which the destructor passes over.
GpuEffectBase::PassSampling::PassSampling(const GpuEffectBase& effect, int n) : count(std::clamp(n, 0, 3)) {
    for (int i = 0; i < count; ++i) {
        const GLuint texture = effect.boundTex[i];
        if (!texture) continue;
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + i));
        glBindTexture(GL_TEXTURE_2D, texture);
        saved[i] = effect.SaveSampling(texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        SetAnisotropy(false);
    }
    glActiveTexture(GL_TEXTURE0);
}

// Backwards, so that a texture bound on two units ends with the state it had before the first.
GpuEffectBase::PassSampling::~PassSampling() {
    for (int i = count - 1; i >= 0; --i) RestoreSampling(saved[i]);
}

// Gives each name the unit of its place in the list: the first 0, the second 1. A name the program
// lacks still uses up its number, so the rest keep their places. The program in use before is put
// back.
void SetSamplerUnits(GLuint program, std::initializer_list<const char*> names) {
    if (!program) return;
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    glUseProgram(program);
    GLint unit = 0;
    for (const char* name : names) {
        const GLint loc = glGetUniformLocation(program, name);
        if (loc != -1) glUniform1i(loc, unit);
        ++unit;
    }
    glUseProgram(static_cast<GLuint>(current));
}

void GpuEffectBase::UseProgramOrTexturing() {
    if (hProgram) {
        glUseProgram(hProgram);
        glEnable(GL_FRAGMENT_PROGRAM_ARB);
    } else {
        glUseProgram(0);
        glEnable(GL_TEXTURE_2D);
    }
}

void GpuEffectBase::FinishPass(int count) {
    // Counts down so that the loop ends with unit 0 active, which the other methods expect.
    for (int i = std::clamp(count, 1, 3) - 1; i >= 0; --i) {
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + i));
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    EndProgram();
    // Waits for the GPU, so the picture is complete when the pass returns.
    glFinish();
}

int GpuEffectBase::RenderNearest(int count, bool blend) {
    if (!targets[0].name) return -1;
    BeginTargetPass();
    if (blend) {
        glEnable(GL_BLEND);
        glBlendEquation(GL_FUNC_ADD);
        // Weights alpha as well as colour: over a target of zeros, colour 1.0 with alpha 0.5 is
        // stored as colour 0.5 and alpha 0.25.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    ClearAndTakeProgram();
    // Nearest filtering needs no mipmaps, so none are built in this pass. The object is destroyed
    // after FinishPass has unbound the units, which is fine because RestoreSampling binds each
    // texture itself.
    PassSampling sampling(*this, count);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    DrawFrameOrFields();
    FinishPass(count);
    return 0;
}

}  // namespace tessaro
