/*
 * Sets shared drawing state directly in GL; faces outside fillFaces keep their earlier polygon
 * mode.
 */
#include "scenes/InitState.h"

void setInitState(bool culling, GLenum fillFaces) {
    if (culling)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDepthMask(GL_TRUE);
    glColor3f(1.0f, 1.0f, 1.0f);
    glPolygonMode(fillFaces, GL_FILL);
}
