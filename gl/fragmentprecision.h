#ifndef FRAGMENTPRECISION_H
#define FRAGMENTPRECISION_H

namespace shl {

// Whether the current context's fragment shaders compute highp floats. Desktop
// GL ignores precision qualifiers and computes every float at full precision;
// OpenGL ES 2.0 makes highp in fragment shaders optional, and a GPU without it
// rejects a fragment shader that declares it. Without a current context the
// answer is yes: nothing compiles there, and the show's own texts stay chosen.
bool fragment_has_highp();

}

#endif
