#pragma once
// A linked GLSL program with its uniform locations looked up once. Private to the GL backend.
#include <epoxy/gl.h>

#include <map>
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace engine::gl {

class Program {
 public:
  Program() = default;
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  ~Program();

  // Compiles and links "#version 330 core", then `defines`, then each source. False, with one
  // logged error naming `name` and the driver's log, when either stage fails to compile or the
  // program fails to link; the program is then empty.
  bool build(std::string_view name, std::string_view defines, std::string_view vertex,
             std::string_view fragment);
  bool valid() const { return id_ != 0; }
  GLuint id() const { return id_; }
  void use() const { glUseProgram(id_); }

  // -1 for a uniform the program does not use (setting it does nothing).
  GLint location(const char* uniform);
  void set(const char* uniform, int v) { glUniform1i(location(uniform), v); }
  void set(const char* uniform, float v) { glUniform1f(location(uniform), v); }
  void set(const char* uniform, const Vec2& v) { glUniform2f(location(uniform), v.x, v.y); }
  void set(const char* uniform, const Vec3& v) { glUniform3f(location(uniform), v.x, v.y, v.z); }
  void set(const char* uniform, const Vec4& v) { glUniform4f(location(uniform), v.x, v.y, v.z, v.w); }
  void set(const char* uniform, const Mat4& m);
  // An array of `count` vec4s from its first element on.
  void set(const char* uniform, const float* v, int count) { glUniform1fv(location(uniform), count, v); }
  void set(const char* uniform, const Vec4* v, int count) {
    glUniform4fv(location(uniform), count, reinterpret_cast<const GLfloat*>(v));
  }

 private:
  GLuint id_ = 0;
  std::map<std::string, GLint, std::less<>> locations_;
};

}  // namespace engine::gl
