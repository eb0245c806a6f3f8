// A worker that draws a frame out of order leaves the very GL state and
// colour buffer a single renderer has there, in every scene and across the
// cuts, where the night and the tunnel cover the view and where they do not
// (a view 100 times as wide as high). Each renderer is a process of its own,
// as a worker is: the show starts once a process.
#include "tests/render/GlStateSnapshot.h"
#include "tools/render/FrameDrawer.h"
#include "tools/render/ShowRenderer.h"
#include "tools/render/WarmUp.h"

#include "platform/GL.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What `body` returns, computed in a child process with the show's content
// as its working directory.
std::string inChild(const std::function<std::string()>& body) {
    int ends[2];
    if (pipe(ends) != 0) return "no pipe";
    const pid_t pid = fork();
    if (pid == 0) {
        close(ends[0]);
        std::string result = chdir(VROK_RUN_DIR) == 0 ? body() : "no content in " VROK_RUN_DIR;
        for (std::size_t at = 0; at < result.size();) {
            const ssize_t n = write(ends[1], result.data() + at, result.size() - at);
            if (n <= 0) _exit(1);
            at += static_cast<std::size_t>(n);
        }
        _exit(0);
    }
    close(ends[1]);
    std::string result;
    char buffer[1 << 16];
    for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;) result.append(buffer, static_cast<std::size_t>(n));
    close(ends[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child failed";
    return result;
}

// The state and the colour buffer (its FNV-1a hash) after the frame just drawn.
std::string afterFrame(ShowRenderer& show, std::int64_t n) {
    std::vector<std::uint8_t> colour(static_cast<std::size_t>(show.width()) * show.height() * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, show.width(), show.height(), GL_BGRA, GL_UNSIGNED_BYTE, colour.data());
    std::uint64_t hash = 14695981039346656037ull;
    for (const std::uint8_t byte : colour) hash = (hash ^ byte) * 1099511628211ull;
    return "frame " + std::to_string(n) + "\n" + glStateSnapshot() + "colour " + std::to_string(hash);
}

std::vector<std::string> records(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\nend\n", at);
        if (end == std::string::npos) break;
        out.push_back(text.substr(at, end - at));
        at = end + 5;
    }
    return out;
}

struct Case {
    const char* what;
    std::uint32_t from, to;
    int width, height;
    std::vector<std::int64_t> frames;  // drawn in this order by the worker
};

ExportPlan planOf(const Case& c) {
    ExportPlan plan;
    plan.from = c.from;
    plan.to = c.to;
    plan.fps = 30;
    return plan;
}

TEST(FrameDrawer, AFrameOutOfOrderFindsTheStateAndColourOfASingleRenderer) {
    const Case cases[] = {
        {"the whole show, the night and the tunnel covering the view", 0, 122000, 48, 36,
         // Into the night, the tunnel (twice), the candy after the tunnel, a
         // cut in its flash, the greetings in their own flash, the logo, the
         // title's glow; then back, and the frame after one drawn.
         {1100, 1700, 1640, 1895, 210, 2883, 3500, 60, 1890, 1891}},
        {"the whole show, a view too wide to cover", 0, 122000, 400, 4, {1100, 1700, 1895, 1200}},
        {"a stretch that starts in the night, too wide to cover", 40000, 60000, 400, 4, {100, 300, 420, 0, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ExportPlan plan = planOf(c);
        std::int64_t last = 0;
        for (const std::int64_t n : c.frames) last = std::max(last, n);
        // A single renderer: every frame in order, recorded at the frames asked.
        const std::string single = inChild([&] {
            ShowRenderer show;
            std::string error, out;
            if (!show.start(c.width, c.height, error)) return error;
            for (std::int64_t k = 0; k <= last; ++k) {
                show.pass(frameTime(plan, k));
                for (const std::int64_t n : c.frames)
                    if (n == k) out += afterFrame(show, k) + "\nend\n";
            }
            return out;
        });
        std::string extraPasses;
        const std::string worker = inChild([&] {
            ShowRenderer show;
            std::string error, out;
            if (!show.start(c.width, c.height, error)) return error;
            FrameDrawer drawer(show, plan);
            for (const std::int64_t n : c.frames) {
                drawer.draw(n);
                out += afterFrame(show, n) + "\nend\n";
            }
            return out + "extra " + std::to_string(drawer.extraPasses()) + "\nend\n";
        });
        std::vector<std::string> expected = records(single), got = records(worker);
        ASSERT_EQ(expected.size(), c.frames.size()) << single.substr(0, 200);
        ASSERT_EQ(got.size(), c.frames.size() + 1) << worker.substr(0, 200);
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            const std::int64_t n = c.frames[i];
            const std::string* want = nullptr;
            for (const std::string& record : expected)
                if (record.rfind("frame " + std::to_string(n) + "\n", 0) == 0) want = &record;
            ASSERT_NE(want, nullptr);
            // Line by line: the state, then the colour.
            std::istringstream wantLines(*want), gotLines(got[i]);
            for (std::string a, b; std::getline(wantLines, a) && std::getline(gotLines, b);)
                EXPECT_EQ(b, a) << "frame " << n;
        }
        // Where the view is not covered, the frames before were drawn again.
        const long extra = std::stol(got.back().substr(6));
        if (c.width == 400) {
            EXPECT_GT(extra, 100) << "the frames from the last one that clears were not drawn";
        } else {
            EXPECT_LT(extra, 2 * static_cast<long>(c.frames.size()));
        }
    }
}

// The scenes that WarmUp.h says clear the colour do: each of their frames
// comes out the same over white and over black. The night and the tunnel,
// in a view too wide to cover, do not.
TEST(FrameDrawer, TheScenesThatClearTheColourAreTheOnesThatDo) {
    const std::string result = inChild([] {
        ShowRenderer show;
        std::string error, out;
        if (!show.start(400, 4, error)) return error;
        std::vector<std::uint8_t> overWhite(400 * 4 * 4), overBlack(overWhite.size());
        const auto drawOver = [&](GLfloat level, std::uint32_t t, std::vector<std::uint8_t>& pixels) {
            GLfloat clear[4] = {};
            glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
            glClearColor(level, level, level, level);
            glClear(GL_COLOR_BUFFER_BIT);
            glClearColor(clear[0], clear[1], clear[2], clear[3]);
            show.pass(t);
            glReadPixels(0, 0, 400, 4, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
        };
        for (std::uint32_t t = 0; t < 122000; t += 250) {
            drawOver(1.0f, t, overWhite);
            drawOver(0.0f, t, overBlack);
            const bool same = overWhite == overBlack;
            if (same != clearsColour(t)) out += std::to_string(t) + (same ? " covers" : " keeps colour") + "\n";
        }
        return out;
    });
    // Every frame of a scene that clears; some of the night's and tunnel's
    // (their sky and walls cover all but the sides of so wide a view).
    std::istringstream lines(result);
    int covered = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.find(" covers") != std::string::npos) {
            ++covered;
        } else {
            ADD_FAILURE() << line << ", but is said to clear it";
        }
    }
    EXPECT_LT(covered, 40) << "the night and the tunnel covered this view too: the test sees nothing";
}

}  // namespace
