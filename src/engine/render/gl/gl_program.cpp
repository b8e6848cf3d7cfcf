/*
 * Builds GLSL programs from source text and caches their uniform locations. build() compiles both
 * stages, links them and stores the id only once everything has succeeded; the setters then go
 * through location(), which asks the driver once per name.
 */
#include "engine/render/gl/gl_program.h"

#include <glm/gtc/type_ptr.hpp>

#include <string>
#include <vector>

#include "engine/core/log.h"

namespace engine::gl {

namespace {

// The reported length counts the closing zero, which the trimming below removes; a length of 0
// still gives a one-character buffer and ends in the fallback text.
std::string infoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram)
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  std::string text(static_cast<std::size_t>(std::max(length, 1)), '\0');
  if (isProgram)
    glGetProgramInfoLog(object, length, nullptr, text.data());
  else
    glGetShaderInfoLog(object, length, nullptr, text.data());
  while (!text.empty() && (text.back() == '\0' || text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text.empty() ? "(the driver gave no log)" : text;
}

// 0 with `log` filled when the stage does not compile.
GLuint compile(GLenum stage, std::string_view defines, std::string_view source, std::string& log) {
  // The #line directive makes the driver's messages count from the first line of the source,
  // however many defines precede it.
  const std::string header = "#version 330 core\n" + std::string(defines) + "\n#line 1\n";
  const char* parts[2] = {header.data(), source.data()};
  // Explicit lengths, since a string_view need not end in a zero.
  const GLint lengths[2] = {static_cast<GLint>(header.size()), static_cast<GLint>(source.size())};
  GLuint s = glCreateShader(stage);
  glShaderSource(s, 2, parts, lengths);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (ok) return s;
  log = infoLog(s, false);
  glDeleteShader(s);
  return 0;
}

}  // namespace

Program::~Program() {
  if (id_) glDeleteProgram(id_);
}

bool Program::build(std::string_view name, std::string_view defines, std::string_view vertex,
                    std::string_view fragment) {
  // The old program goes first, so a failed rebuild leaves this empty; its cached locations mean
  // nothing to the next program.
  if (id_) glDeleteProgram(id_);
  id_ = 0;
  locations_.clear();
  std::string log;
  GLuint vs = compile(GL_VERTEX_SHADER, defines, vertex, log);
  if (!vs) {
    log::error("Shader \"{}\" failed to compile (vertex stage): {}", name, log);
    return false;
  }
  GLuint fs = compile(GL_FRAGMENT_SHADER, defines, fragment, log);
  if (!fs) {
    glDeleteShader(vs);
    log::error("Shader \"{}\" failed to compile (fragment stage): {}", name, log);
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // While attached, the shaders are only marked for deletion and go with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    log::error("Shader \"{}\" failed to link: {}", name, infoLog(p, true));
    glDeleteProgram(p);
    return false;
  }
  id_ = p;
  return true;
}

GLint Program::location(const char* uniform) {
  auto it = locations_.find(std::string_view(uniform));
  if (it != locations_.end()) return it->second;
  GLint loc = id_ ? glGetUniformLocation(id_, uniform) : -1;
  locations_.emplace(uniform, loc);
  return loc;
}

// Writes to the program in use, so use() must come first.
void Program::set(const char* uniform, const Mat4& m) {
  glUniformMatrix4fv(location(uniform), 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace engine::gl
