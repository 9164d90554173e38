// A recorded frame through Mesa, restricted to one thread: the yardstick for the device's speed on
// a program's own triangles. Each draw takes the recorded states that the device draws with.
#include "platform/bench/FrameReplay.h"
#include "platform/tests/mesa/ReferenceScene.h"

#include <GL/gl.h>
#include <GL/osmesa.h>
#include <algorithm>
#include <cstdlib>

namespace platform::bench {

namespace {

// The byte at the given shift scaled to 0..1: 0xFF8000 with shift 8 gives 0x80, so 128 / 255,
// about 0.502.
GLfloat Channel(std::uint32_t colour, int shift)
{
    return static_cast<GLfloat>((colour >> shift) & 0xFF) / 255.0f;
}

// RGBA texels: a texel inside the colour key gets alpha 0, which the alpha test drops.
std::vector<std::uint8_t> Texels(const MemorySurface& surface)
{
    const PixelFormat format = surface.Format();
    const auto key = surface.GetColorKey();
    std::vector<std::uint8_t> texels;
    texels.reserve(std::size_t { surface.Width() } * surface.Height() * 4);
    for (std::uint32_t y = 0; y < surface.Height(); ++y)
        for (std::uint32_t x = 0; x < surface.Width(); ++x) {
            // Rows are stepped by the pitch in bytes, which may be larger than the width times the
            // pixel size.
            const std::uint8_t* p = surface.Pixels().data() + y * surface.Pitch() + x * format.BytesPerPixel();
            std::uint32_t pixel = 0;
            std::uint8_t rgb[3] = {};
            if (format.Palettised()) {
                pixel = p[0];
                // Without a palette the colour stays black, while the index in pixel can still
                // match the key.
                if (const auto& palette = surface.GetPalette()) {
                    const PaletteEntry& e = palette->entries[pixel];
                    rgb[0] = e.red;
                    rgb[1] = e.green;
                    rgb[2] = e.blue;
                }
            } else {
                pixel = static_cast<std::uint32_t>(p[0] | p[1] << 8);
                // A green mask of 0x07E0 means 5-6-5; other masks are read as 5-5-5, with red one
                // bit lower. Widening only shifts, so full red 0xF800 gives 31 << 3 = 248, not
                // 255.
                const bool wideGreen = format.greenMask == 0x07E0;
                rgb[0] = static_cast<std::uint8_t>((pixel >> (wideGreen ? 11 : 10) & 31) << 3);
                rgb[1] = static_cast<std::uint8_t>(wideGreen ? (pixel >> 5 & 63) << 2 : (pixel >> 5 & 31) << 3);
                rgb[2] = static_cast<std::uint8_t>((pixel & 31) << 3);
            }
            // The key is compared with the stored pixel or palette index, not with the widened
            // colour.
            texels.insert(texels.end(), { rgb[0], rgb[1], rgb[2], std::uint8_t(key && key->Matches(pixel) ? 0 : 255) });
        }
    return texels;
}

// Factors outside the three named cases come out as GL_ONE.
GLenum BlendFactor(std::uint32_t factor)
{
    switch (factor) {
    case blend::kZero:
        return GL_ZERO;
    case blend::kSourceAlpha:
        return GL_SRC_ALPHA;
    case blend::kInverseSourceAlpha:
        return GL_ONE_MINUS_SRC_ALPHA;
    default:
        return GL_ONE;
    }
}

// Alpha is passed apart from the colour, so that DrawFrame can force it to 1 for draws that do not
// blend.
void Colour(GLenum which, const ColourValue& c, float alpha)
{
    const GLfloat value[4] = { c.r, c.g, c.b, alpha };
    glMaterialfv(GL_FRONT_AND_BACK, which, value);
}

} // namespace

MesaFrameReplay::MesaFrameReplay(const testsupport::CapturedFrame& frame)
    : frame_(frame)
    , buffer_(std::size_t { frame.width } * frame.height)
{
    // One rasterising thread: the caller's.
    setenv("LP_NUM_THREADS", "0", 1);
    // The variable above has to be set before this call, because Mesa's rasteriser reads it when
    // it starts. The context gets 16 depth bits and neither stencil nor accumulation buffer.
    OSMesaContext context = OSMesaCreateContextExt(OSMESA_RGB_565, 16, 0, 0, nullptr);
    if (!context)
        return;
    // Mesa draws straight into buffer_, so its storage must not move while the context lives. On
    // failure the context is destroyed here, since context_ has not taken it over yet.
    if (!OSMesaMakeCurrent(context, buffer_.data(), GL_UNSIGNED_SHORT_5_6_5, static_cast<GLsizei>(frame.width),
            static_cast<GLsizei>(frame.height))) {
        OSMesaDestroyContext(context);
        return;
    }
    context_ = context;
    glViewport(0, 0, static_cast<GLsizei>(frame.width), static_cast<GLsizei>(frame.height));
    glClearColor(0, 0, 0, 1);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_DITHER);
    // Only alpha above 0 passes. With linear filtering, a sample between a keyed and a solid texel
    // has an alpha between the two and is kept.
    glAlphaFunc(GL_GREATER, 0.0f);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // A world matrix that scales would otherwise change the length of the normals, and with it the
    // brightness.
    glEnable(GL_NORMALIZE);
    glFrontFace(GL_CCW);
    textures_.resize(frame.textures.size());
    if (!textures_.empty())
        glGenTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (std::size_t i = 0; i < textures_.size(); ++i) {
        const MemorySurface& surface = *frame.textures[i];
        glBindTexture(GL_TEXTURE_2D, textures_[i]);
        const std::vector<std::uint8_t> texels = Texels(surface);
        // Only level 0 exists. OpenGL's default minifying filter expects mipmaps, so the texture
        // is usable only once DrawFrame has set GL_LINEAR or GL_NEAREST on it.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(surface.Width()),
            static_cast<GLsizei>(surface.Height()), 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    }
    // Lights in world space: set under an identity modelview; view and projection go into the
    // projection matrix, the world transform of each draw into the modelview.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    reference::UseDirectionalLights(frame.lights);
    const GLfloat none[4] = { 0, 0, 0, 1 };
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, none);
}

// The body runs before the members are released, so the context goes while the buffer it draws
// into still exists. Its textures go with it.
MesaFrameReplay::~MesaFrameReplay()
{
    if (context_)
        OSMesaDestroyContext(static_cast<OSMesaContext>(context_));
}

// Replays the draws in their recorded order, setting the states afresh for each one because the
// previous draw may have left others. Transformed vertices go through immediate mode, the rest
// through vertex arrays with lighting. It needs the context made by the constructor to be current.
void MesaFrameReplay::DrawFrame()
{
    // glClear obeys the depth mask, and the last draw of the previous frame may have switched it
    // off; without this line the old depths would survive.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const Matrix4 toMesa = reference::ToMesaClipSpace(frame_.viewport, frame_.width, frame_.height);
    for (const testsupport::CapturedDraw& draw : frame_.draws) {
        const auto state = [&](RenderState s) { return draw.renderStates[static_cast<std::uint32_t>(s)]; };
        const bool textured = draw.texture != testsupport::CapturedDraw::kNoTexture;
        if (textured) {
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, textures_[draw.texture]);
            const GLint magnify = state(RenderState::TextureMag) == filter::kLinear ? GL_LINEAR : GL_NEAREST;
            const GLint minify = state(RenderState::TextureMin) == filter::kLinear ? GL_LINEAR : GL_NEAREST;
            const GLint wrap = state(RenderState::TextureAddress) == address::kClamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magnify);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minify);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        } else {
            glDisable(GL_TEXTURE_2D);
        }
        // An untextured draw has no keyed texels, so its key state is ignored.
        const bool keyed = textured && state(RenderState::ColourKeyEnable) != 0;
        keyed ? glEnable(GL_ALPHA_TEST) : glDisable(GL_ALPHA_TEST);
        const bool blended = state(RenderState::AlphaBlendEnable) != 0;
        if (blended) {
            glEnable(GL_BLEND);
            glBlendFunc(
                BlendFactor(state(RenderState::SourceBlend)), BlendFactor(state(RenderState::DestinationBlend)));
        } else {
            glDisable(GL_BLEND);
        }
        // In OpenGL a disabled depth test also stops depth writes, whatever the mask set next
        // says.
        state(RenderState::ZEnable) ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
        glDepthMask(state(RenderState::ZWriteEnable) ? GL_TRUE : GL_FALSE);
        // Both projections below turn the device's y-down screen upside down, and with it the
        // corners' turning sense: clockwise there is counter-clockwise here, Mesa's front face.
        const std::uint32_t cullMode = state(RenderState::CullMode);
        if (cullMode == cull::kClockwise || cullMode == cull::kCounterClockwise) {
            glEnable(GL_CULL_FACE);
            glCullFace(cullMode == cull::kClockwise ? GL_BACK : GL_FRONT);
        } else {
            glDisable(GL_CULL_FACE);
        }
        glShadeModel(state(RenderState::ShadeMode) == shade::kFlat ? GL_FLAT : GL_SMOOTH);
        glHint(GL_PERSPECTIVE_CORRECTION_HINT, state(RenderState::TexturePerspective) ? GL_NICEST : GL_FASTEST);

        // Indices decide the count when there are any, otherwise the vertex list of the draw's own
        // kind does.
        const std::size_t count
            = draw.indices.empty() ? (draw.transformed ? draw.tl.size() : draw.vertices.size()) : draw.indices.size();
        // For a draw without indices this also keeps the lit path from taking the address of
        // element 0 of an empty list.
        if (count < 3)
            continue;
        const auto index = [&](std::size_t k) { return draw.indices.empty() ? k : draw.indices[k]; };
        if (draw.transformed) {
            // Screen coordinates, depth as given.
            glDisable(GL_LIGHTING);
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            // The half-pixel shift puts whole coordinates on pixel centres: at width 640 the range
            // is -0.5 to 639.5, so x = 0 falls in the middle of the first column. Bottom and top
            // are swapped so that y grows downwards.
            glOrtho(-0.5, frame_.width - 0.5, frame_.height - 0.5, -0.5, 0, 1);
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            glBegin(GL_TRIANGLES);
            // Corners left over after the last whole triangle are dropped: a count of 8 draws 6.
            for (std::size_t k = 0; k < count / 3 * 3; ++k) {
                const TLVertex& v = draw.tl[index(k)];
                // Without blending alpha is 1, so the alpha test judges the texel's alpha alone; a
                // vertex alpha of 0 would otherwise drop the whole keyed triangle.
                glColor4f(Channel(v.colour, 16), Channel(v.colour, 8), Channel(v.colour, 0),
                    blended ? Channel(v.colour, 24) : 1.0f);
                glTexCoord2f(v.tu, v.tv);
                // glOrtho looks down the negative z axis, so z is negated: 0.25 goes in as -0.25
                // and comes out as depth 0.25.
                glVertex3f(v.x, v.y, -v.z);
            }
            glEnd();
            continue;
        }
        glMatrixMode(GL_PROJECTION);
        // The matrices apply from left to right: view, projection, then Mesa's clip space.
        // Row-vector matrices stored by rows have the same memory layout that OpenGL expects for
        // its own, so they load without transposing.
        const Matrix4 projection = Multiply(Multiply(draw.view, draw.projection), toMesa);
        glLoadMatrixf(&projection.m[0][0]);
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(&draw.world.m[0][0]);
        glEnable(GL_LIGHTING);
        const GLfloat ambient[4] = { Channel(draw.ambient, 16), Channel(draw.ambient, 8), Channel(draw.ambient, 0), 1 };
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
        // Fixed-function lighting takes the alpha of a lit vertex from the diffuse material, so
        // this value is what blending and the alpha test see.
        const float alpha = blended ? draw.material.diffuse.a : 1.0f;
        Colour(GL_DIFFUSE, draw.material.diffuse, alpha);
        Colour(GL_AMBIENT, draw.material.ambient, alpha);
        Colour(GL_EMISSION, draw.material.emissive, alpha);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        // The three pointers address fields of the same interleaved records, hence the stride of a
        // whole Vertex.
        glVertexPointer(3, GL_FLOAT, sizeof(Vertex), &draw.vertices[0].x);
        glNormalPointer(GL_FLOAT, sizeof(Vertex), &draw.vertices[0].nx);
        glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &draw.vertices[0].tu);
        if (draw.indices.empty())
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count / 3 * 3));
        else
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count / 3 * 3), GL_UNSIGNED_SHORT, draw.indices.data());
    }
    // Waits until the drawing is done, so that a timed call covers the rasterising and buffer_
    // holds the finished picture.
    glFinish();
}

// Returns a copy with the top row first: at height 480, row 0 comes from row 479 of buffer_.
std::vector<std::uint16_t> MesaFrameReplay::Picture() const
{
    // Mesa's rows run bottom up.
    std::vector<std::uint16_t> rows(buffer_.size());
    for (std::uint32_t y = 0; y < frame_.height; ++y)
        std::copy_n(buffer_.data() + std::size_t { frame_.height - 1 - y } * frame_.width, frame_.width,
            rows.data() + std::size_t { y } * frame_.width);
    return rows;
}

} // namespace platform::bench
