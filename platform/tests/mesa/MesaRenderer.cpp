// The reference pictures: the same scenes through Mesa's off-screen fixed-function pipeline.
#include "platform/tests/mesa/ReferenceScene.h"

#include <GL/gl.h>
#include <GL/osmesa.h>

namespace platform::reference {

// Works out the device's pixel position (x * scaleX + offsetX, y turned downwards), then the clip
// position that lands on the same pixel in Mesa. For a 160 x 120 target with a clip rectangle from
// -1, 0.75 of size 2 x 1.5, both scales are 80 and the offsets 80 and 60, so m[0][0] = 1 and
// m[1][1] = 1.333. The offsets go in row 3, which is multiplied by w, so they survive the
// perspective divide.
Matrix4 ToMesaClipSpace(const ViewportRecord& viewport, std::uint32_t width, std::uint32_t height)
{
    const float scaleX = static_cast<float>(viewport.width) / viewport.clipWidth;
    const float offsetX = static_cast<float>(viewport.x) - viewport.clipX * scaleX;
    const float scaleY = static_cast<float>(viewport.height) / viewport.clipHeight;
    const float offsetY = static_cast<float>(viewport.y) + viewport.clipY * scaleY;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    Matrix4 m;
    m.m = {};
    m.m[0][0] = 2 * scaleX / w;
    // Half a pixel moves the device's whole-number centres onto Mesa's: 2 * 80.5 / 160 - 1 =
    // 0.00625.
    m.m[3][0] = 2 * (offsetX + 0.5f) / w - 1;
    m.m[1][1] = 2 * scaleY / h;
    // Mesa's y runs upwards, so the device's row is taken from h: 2 * (120 - 0.5 - 60) / 120 - 1 =
    // -0.0083.
    m.m[3][1] = 2 * (h - 0.5f - offsetY) / h - 1;
    // z becomes 2z - w, which takes 0 to -w and leaves w at w.
    m.m[2][2] = 2;
    m.m[3][2] = -1;
    m.m[3][3] = 1;
    return m;
}

namespace {

void Colour(GLenum face, GLenum which, const ColourValue& c)
{
    const GLfloat values[4] = { c.r, c.g, c.b, c.a };
    glMaterialfv(face, which, values);
}

} // namespace

// GL multiplies a light's position by the modelview in force at the glLightfv call, so the caller
// has to load that matrix first. Record i uses light i even when earlier records were skipped.
void UseDirectionalLights(const std::vector<LightRecord>& lights)
{
    const GLfloat none[4] = { 0, 0, 0, 1 };
    for (std::size_t i = 0; i < lights.size() && i < 8; ++i) {
        const LightRecord& light = lights[i];
        const GLenum id = static_cast<GLenum>(GL_LIGHT0 + i);
        if (light.type != LightType::Directional)
            continue;
        glEnable(id);
        // The record's direction is the way the light travels; GL wants the vector towards the
        // light, and w = 0 makes it a direction.
        const GLfloat position[4] = { -light.direction.x, -light.direction.y, -light.direction.z, 0 };
        const GLfloat colour[4] = { light.colour.r, light.colour.g, light.colour.b, 1 };
        glLightfv(id, GL_POSITION, position);
        glLightfv(id, GL_DIFFUSE, colour);
        glLightfv(id, GL_AMBIENT, none);
        // GL's light 0 starts with a white specular colour, so it has to be cleared.
        glLightfv(id, GL_SPECULAR, none);
    }
}

// Makes a fresh context for each scene, so no GL state carries over from the previous one. Both
// failure exits return a picture without pixels, which the comparison test checks for.
Picture DrawWithMesa(const ReferenceScene& scene)
{
    Picture picture;
    OSMesaContext context = OSMesaCreateContextExt(OSMESA_RGBA, 16, 0, 0, nullptr);
    if (!context)
        return picture;
    std::vector<std::uint8_t> buffer(std::size_t { scene.width } * scene.height * 4);
    if (!OSMesaMakeCurrent(context, buffer.data(), GL_UNSIGNED_BYTE, static_cast<GLsizei>(scene.width),
            static_cast<GLsizei>(scene.height))) {
        OSMesaDestroyContext(context);
        return picture;
    }
    glViewport(0, 0, static_cast<GLsizei>(scene.width), static_cast<GLsizei>(scene.height));
    glClearColor(0, 0, 0, 1);
    glClearDepth(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_DITHER);
    glShadeModel(scene.shadeMode == shade::kFlat ? GL_FLAT : GL_SMOOTH);
    if (scene.cullMode == cull::kNone) {
        glDisable(GL_CULL_FACE);
    } else {
        // Clockwise on the device's screen (y down) is counter-clockwise in Mesa's window (y up).
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        glCullFace(scene.cullMode == cull::kClockwise ? GL_FRONT : GL_BACK);
    }

    // Lighting in world space: the modelview holds only the world transform, view and projection
    // go into the projection matrix. Row-vector matrices read column by column are Mesa's.
    glMatrixMode(GL_PROJECTION);
    const Matrix4 projection = Multiply(Multiply(scene.view, scene.projection),
        ToMesaClipSpace(ScreenViewport(scene.width, scene.height), scene.width, scene.height));
    glLoadMatrixf(&projection.m[0][0]);
    glMatrixMode(GL_MODELVIEW);
    // Identity while the lights are placed leaves them in world space; the world matrices loaded
    // later do not move them.
    glLoadIdentity();
    glEnable(GL_LIGHTING);
    glEnable(GL_NORMALIZE);
    const GLfloat ambient[4] = { static_cast<float>((scene.ambient >> 16) & 0xFF) / 255.0f,
        static_cast<float>((scene.ambient >> 8) & 0xFF) / 255.0f, static_cast<float>(scene.ambient & 0xFF) / 255.0f,
        1 };
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    const GLfloat none[4] = { 0, 0, 0, 1 };
    UseDirectionalLights(scene.lights);

    GLuint texture = 0;
    if (scene.texture) {
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        const GLint filterMode = scene.filter == filter::kLinear ? GL_LINEAR : GL_NEAREST;
        // Only level 0 is uploaded, and GL's default minifying filter needs mipmaps, so without
        // this the texture would be incomplete and not applied.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filterMode);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filterMode);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, scene.texture->Pitch() / 2);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, static_cast<GLsizei>(scene.texture->Width()),
            static_cast<GLsizei>(scene.texture->Height()), 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5,
            scene.texture->Pixels().data());
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    }
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, scene.perspective ? GL_NICEST : GL_FASTEST);

    for (const SceneDraw& draw : scene.draws) {
        glLoadMatrixf(&draw.world.m[0][0]);
        // With lighting on, the diffuse alpha becomes the fragment's alpha, which the blending
        // below uses.
        Colour(GL_FRONT_AND_BACK, GL_DIFFUSE, draw.material.diffuse);
        Colour(GL_FRONT_AND_BACK, GL_AMBIENT, draw.material.ambient);
        Colour(GL_FRONT_AND_BACK, GL_EMISSION, draw.material.emissive);
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, none);
        if (draw.textured && texture)
            glEnable(GL_TEXTURE_2D);
        else
            glDisable(GL_TEXTURE_2D);
        // Blend and depth-mask state lasts from one draw to the next, so both branches set it.
        if (draw.translucent) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        } else {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
        glBegin(GL_TRIANGLES);
        // Indices left over after the last full triangle are ignored: 7 indices give 2 triangles.
        for (std::size_t i = 0; i + 3 <= draw.indices.size(); i += 3) {
            // Mesa's flat shading takes the last corner's colour, the device the first one's.
            const std::size_t order[3] = { i + 1, i + 2, i };
            // The order is a rotation of the corners, so the winding and with it the culling stay
            // the same.
            for (std::size_t k : order) {
                const Vertex& v = draw.vertices[draw.indices[k]];
                glNormal3f(v.nx, v.ny, v.nz);
                glTexCoord2f(v.tu, v.tv);
                glVertex3f(v.x, v.y, v.z);
            }
        }
        glEnd();
    }
    glFinish();
    if (texture)
        glDeleteTextures(1, &texture);

    picture.width = scene.width;
    picture.height = scene.height;
    picture.rgb.resize(std::size_t { scene.width } * scene.height * 3);
    for (std::uint32_t y = 0; y < scene.height; ++y) {
        // Mesa's rows run bottom-up.
        const std::uint8_t* in = buffer.data() + std::size_t { scene.height - 1 - y } * scene.width * 4;
        for (std::uint32_t x = 0; x < scene.width; ++x) {
            std::uint8_t* out = &picture.rgb[(std::size_t { y } * scene.width + x) * 3];
            // Cut to 5, 6 and 5 bits and expanded by repeating the top bits, as the device picture
            // is: red 200 becomes 25, then 200 | 6 = 206, while 31 gives the full 255.
            const std::uint32_t r = in[x * 4] >> 3, g = in[x * 4 + 1] >> 2, b = in[x * 4 + 2] >> 3;
            out[0] = static_cast<std::uint8_t>(r << 3 | r >> 2);
            out[1] = static_cast<std::uint8_t>(g << 2 | g >> 4);
            out[2] = static_cast<std::uint8_t>(b << 3 | b >> 2);
        }
    }
    OSMesaDestroyContext(context);
    return picture;
}

} // namespace platform::reference
