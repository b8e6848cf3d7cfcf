// The developer overlay's ImGui windows: frame times, drawing figures and the time scale; the scene
// tree; the log tail.
#include <imgui.h>

#include <algorithm>
#include <vector>

#include "engine/render/gl/gl_renderer.h"
#include "engine/render/renderer.h"
#include "engine/window/dev_overlay.h"

namespace engine {

namespace {

void drawFrameGraph(const std::deque<DevFrameTimes>& times) {
  std::vector<float> cpu, gpu;
  for (const DevFrameTimes& t : times) {
    cpu.push_back(t.cpuMs);
    // A negative time means not known; it is plotted as 0, while the text below tests the raw
    // value and says so.
    gpu.push_back(std::max(0.0f, t.gpuMs));
  }
  const DevFrameTimes last = times.empty() ? DevFrameTimes{} : times.back();
  // Both graphs share this top, so their heights compare directly. A slowest CPU frame of 12 ms
  // leaves it at 33.3, one of 50 ms raises it to 50; GPU times never raise it.
  const float top = std::max(33.3f, cpu.empty() ? 0 : *std::max_element(cpu.begin(), cpu.end()));
  ImGui::Text("CPU %.2f ms", last.cpuMs);
  if (!cpu.empty())
    ImGui::PlotLines("##cpu", cpu.data(), static_cast<int>(cpu.size()), 0, nullptr, 0, top, ImVec2(320, 50));
  if (last.gpuMs < 0)
    ImGui::TextDisabled("GPU time not known");
  else
    ImGui::Text("GPU %.2f ms", last.gpuMs);
  if (!gpu.empty())
    ImGui::PlotLines("##gpu", gpu.data(), static_cast<int>(gpu.size()), 0, nullptr, 0, top, ImVec2(320, 50));
}

void drawFigures(Engine& engine) {
  Renderer* renderer = engine.findService<Renderer>();
  // Without a renderer, or with a backend other than the GL one, the pointer is null and the line
  // is left out.
  if (auto* gl = renderer ? dynamic_cast<GlRenderer*>(renderer->backend()) : nullptr) {
    ImGui::Text("draw calls %d   triangles %d   culled %d", gl->stats().drawCalls, gl->stats().triangles,
                gl->stats().culled);
  }
  float scale = engine.time().scale();
  // The slider returns true only in a frame where it changed the value, so a scale set elsewhere
  // is not written back over.
  if (ImGui::SliderFloat("time scale", &scale, 0, 4, "%.2f")) engine.time().setScale(scale);
  ImGui::Text("frame %lld   objects %zu", engine.time().frameCount(), engine.objectCount());
}

// Rows are depth-first; a closed node skips its subtree.
void drawRows(const std::vector<DevObjectRow>& rows, std::size_t& i, int depth) {
  // The index is shared by the whole recursion: a shallower row ends this level and is left for
  // the calling level to draw.
  while (i < rows.size() && rows[i].depth == depth) {
    const DevObjectRow& row = rows[i];
    // The row's position is the ImGui id, which keeps objects of the same name apart. Stepping on
    // here leaves the index at the first child.
    const std::size_t id = i++;
    if (!row.activeInHierarchy)
      ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyle().Colors[ImGuiCol_TextDisabled]);
    const bool open = ImGui::TreeNodeEx(reinterpret_cast<void*>(id), 0, "%s%s", row.name.c_str(),
                                        row.activeSelf ? "" : "  (inactive)");
    // Popped before the children are drawn, so each row picks its own colour.
    if (!row.activeInHierarchy) ImGui::PopStyleColor();
    // With depths 0, 1, 2, 1, 0 and the first row closed, the index runs from 1 to 4, the next
    // root. A closed node pushed nothing, so it must not reach TreePop.
    if (!open) {
      while (i < rows.size() && rows[i].depth > depth) ++i;
      continue;
    }
    for (const auto& c : row.components)
      ImGui::BulletText("%s%s", c.type.c_str(), c.enabled ? "" : "  (disabled)");
    drawRows(rows, i, depth + 1);
    ImGui::TreePop();
  }
}

void drawLog(const std::deque<log::Line>& lines) {
  ImGui::BeginChild("log", ImVec2(0, 0), false, ImGuiWindowFlags_HorizontalScrollbar);
  for (const log::Line& line : lines) {
    const ImVec4 colour = line.level == log::Level::Error     ? ImVec4(1, 0.4f, 0.4f, 1)
                          : line.level == log::Level::Warning ? ImVec4(1, 0.85f, 0.3f, 1)
                                                              : ImGui::GetStyle().Colors[ImGuiCol_Text];
    // The text goes through "%s" so that a percent sign in a log line is not read as a format.
    ImGui::TextColored(colour, "%s", line.text.c_str());
  }
  // Scrolls only when the view is already at the bottom, so a reader who has scrolled up is not
  // pulled away.
  if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1);  // follow the end
  ImGui::EndChild();
}

}  // namespace

void DevOverlay::drawWindows() {
  // Every window, open or collapsed, counts for the pointer.
  auto note = [this] {
    // These read ImGui's current window, so the lambda has to run between Begin and End.
    const ImVec2 at = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    noteWindow(at.x, at.y, size.x, size.y);
  };
  ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(340, 260), ImGuiCond_FirstUseEver);
  // Begin returns false for a collapsed window, but End is still due; only the contents are
  // skipped.
  const bool frameShown = ImGui::Begin("Frame");
  note();
  if (frameShown) {
    drawFrameGraph(frameTimes());
    drawFigures(engine_);
  }
  ImGui::End();

  ImGui::SetNextWindowPos(ImVec2(10, 280), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(340, 360), ImGuiCond_FirstUseEver);
  const bool sceneShown = ImGui::Begin("Scene");
  note();
  if (sceneShown) {
    // Gathered only while the window shows its contents, so a collapsed one costs no walk of the
    // scene.
    const std::vector<DevObjectRow> rows = sceneTree();
    std::size_t i = 0;
    drawRows(rows, i, 0);
  }
  ImGui::End();

  ImGui::SetNextWindowPos(ImVec2(360, 10), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(520, 200), ImGuiCond_FirstUseEver);
  const bool logShown = ImGui::Begin("Log");
  note();
  if (logShown) drawLog(logTail());
  ImGui::End();
}

}  // namespace engine
