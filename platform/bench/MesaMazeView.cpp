// The maze frame through Mesa, restricted to one thread, as the yardstick for the device's speed.
#include "platform/bench/MazeView.h"
#include "platform/tests/mesa/ReferenceScene.h"

#include <GL/gl.h>
#include <GL/osmesa.h>
#include <cstdlib>

namespace platform::bench {

namespace {

// Expects an RGB565 surface. The minifying filter has to be set because only level 0 is uploaded
// and OpenGL's default filter would want mipmaps.
void Upload(unsigned texture, const MemorySurface& surface)
{
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // OpenGL counts the row length in pixels while the pitch is in bytes, two per texel: a pitch
    // of 512 gives 256.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, surface.Pitch() / 2);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, static_cast<GLsizei>(surface.Width()),
        static_cast<GLsizei>(surface.Height()), 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, surface.Pixels().data());
}

void SetMaterial(const MaterialRecord& material)
{
    const GLfloat diffuse[4] = { material.diffuse.r, material.diffuse.g, material.diffuse.b, 1 };
    const GLfloat ambient[4] = { material.ambient.r, material.ambient.g, material.ambient.b, 1 };
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
}

// Relies on the client arrays that the constructor enabled, and on a vertex list that is not
// empty, as it takes the address of element 0.
void DrawMesh(const std::vector<Vertex>& vertices, const std::vector<std::uint16_t>& indices)
{
    glVertexPointer(3, GL_FLOAT, sizeof(Vertex), &vertices[0].x);
    glNormalPointer(GL_FLOAT, sizeof(Vertex), &vertices[0].nx);
    glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &vertices[0].tu);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_SHORT, indices.data());
}

} // namespace

// Sets up once everything that stays the same between frames: textures, light, ambient colour and
// client arrays. DrawFrame changes only lighting, projection, material and the bound texture.
MesaMazeRenderer::MesaMazeRenderer(const MazeView& maze)
    : maze_(maze)
    , buffer_(std::size_t { MazeView::kWidth } * MazeView::kHeight)
{
    // One rasterising thread: the caller's.
    setenv("LP_NUM_THREADS", "0", 1);
    OSMesaContext context = OSMesaCreateContextExt(OSMESA_RGB_565, 16, 0, 0, nullptr);
    if (!context)
        return;
    // Mesa draws straight into buffer_, which must keep its storage while the context lives. After
    // a failure here or above context_ stays null and Ok() answers false.
    if (!OSMesaMakeCurrent(context, buffer_.data(), GL_UNSIGNED_SHORT_5_6_5, MazeView::kWidth, MazeView::kHeight)) {
        OSMesaDestroyContext(context);
        return;
    }
    context_ = context;
    glViewport(0, 0, MazeView::kWidth, MazeView::kHeight);
    glClearColor(0, 0, 0, 1);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_DITHER);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glGenTextures(3, textures_);
    // DrawFrame binds by these positions: 0 backdrop, 1 floor, 2 walls.
    Upload(textures_[0], *maze.backdropTexture);
    Upload(textures_[1], *maze.floorTexture);
    Upload(textures_[2], *maze.wallTexture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_NORMALIZE);
    const GLfloat ambient[4] = { static_cast<float>((maze.ambient >> 16) & 0xFF) / 255.0f,
        static_cast<float>((maze.ambient >> 8) & 0xFF) / 255.0f, static_cast<float>(maze.ambient & 0xFF) / 255.0f, 1 };
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The record holds the direction in which the light travels, while OpenGL wants the vector
    // towards the light, with w = 0 for a directional one. A light shining down, (0, -1, 0),
    // becomes (0, 1, 0). The identity modelview loaded just before keeps it in world space.
    const GLfloat position[4] = { -maze.light.direction.x, -maze.light.direction.y, -maze.light.direction.z, 0 };
    const GLfloat colour[4] = { maze.light.colour.r, maze.light.colour.g, maze.light.colour.b, 1 };
    const GLfloat none[4] = { 0, 0, 0, 1 };
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, colour);
    // The light adds no ambient part of its own; that comes from the light model alone.
    glLightfv(GL_LIGHT0, GL_AMBIENT, none);
    glLightfv(GL_LIGHT0, GL_SPECULAR, none);
    glEnable(GL_LIGHT0);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, none);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
}

// The context is destroyed before the members are, so buffer_ outlives it.
MesaMazeRenderer::~MesaMazeRenderer()
{
    if (context_)
        OSMesaDestroyContext(static_cast<OSMesaContext>(context_));
}

// Call only when Ok() is true. The backdrop comes first, unlit and under a screen projection; the
// maze follows under the camera's.
void MesaMazeRenderer::DrawFrame()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The backdrop in screen coordinates, depth as given.
    glDisable(GL_LIGHTING);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-0.5, MazeView::kWidth - 0.5, MazeView::kHeight - 0.5, -0.5, 0, 1);
    // The modelview is still the constructor's identity, since nothing here loads another, and so
    // it serves both the screen coordinates and the maze's world coordinates.
    glMatrixMode(GL_MODELVIEW);
    glBindTexture(GL_TEXTURE_2D, textures_[0]);
    // White leaves the texture's colours unchanged under GL_MODULATE; the colours in the
    // backdrop's vertices are not used.
    glColor4f(1, 1, 1, 1);
    glBegin(GL_TRIANGLES);
    for (const TLVertex& v : maze_.backdrop) {
        glTexCoord2f(v.tu, v.tv);
        // Negated because glOrtho looks down the negative z axis: a z of 0.5 becomes depth 0.5.
        glVertex3f(v.x, v.y, -v.z);
    }
    glEnd();
    // The maze, lit in world space.
    glEnable(GL_LIGHTING);
    glMatrixMode(GL_PROJECTION);
    // View, projection and Mesa's clip space apply in that order. The view belongs here and not in
    // the modelview, or the light would no longer share the vertices' space.
    const Matrix4 projection = Multiply(Multiply(maze_.view, maze_.projection),
        reference::ToMesaClipSpace(
            reference::ScreenViewport(MazeView::kWidth, MazeView::kHeight), MazeView::kWidth, MazeView::kHeight));
    glLoadMatrixf(&projection.m[0][0]);
    glMatrixMode(GL_MODELVIEW);
    SetMaterial(maze_.floorMaterial);
    glBindTexture(GL_TEXTURE_2D, textures_[1]);
    DrawMesh(maze_.floorVertices, maze_.floorIndices);
    SetMaterial(maze_.wallMaterial);
    glBindTexture(GL_TEXTURE_2D, textures_[2]);
    DrawMesh(maze_.wallVertices, maze_.wallIndices);
    // Without waiting here, a timing could end before the rasterising does.
    glFinish();
}

} // namespace platform::bench
