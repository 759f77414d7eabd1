// `conquest timelapse --seed S --turns N [--nation K] --out FILE [--fps F] [--size WxH]`: plays a
// seeded game with the player idle (as `conquest sim`), then films its world history, one frame
// a turn from turn 0, drawn by WorldFilm and encoded by ffmpeg, which reads raw frames on a pipe.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Host.h"
#include "Verbs.h"
#include "WorldFilm.h"
#include "drive/Sim.h"
#include "info/FilmText.h"
#include "info/WorldHistory.h"

// Unistd.h need not declare this, and posix_spawnp takes it to hand the host's environment on to
// ffmpeg.
extern char** environ;

namespace conquest {

namespace {

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// The codec for the file's kind: H.264 in MP4 or Matroska, VP9 in WebM.
bool CodecArguments(const std::string& out, std::vector<std::string>& args) {
    // The name must be longer than the ending, so a bare ".mp4" is refused. The match is
    // case-sensitive: "a.MP4" is refused too.
    auto endsWith = [&](const char* e) {
        const size_t n = std::strlen(e);
        return out.size() > n && out.compare(out.size() - n, n, e) == 0;
    };
    if (endsWith(".mp4") || endsWith(".mkv") || endsWith(".mov")) {
        args.insert(args.end(), {"-c:v", "libx264", "-preset", "veryfast", "-crf", "23", "-pix_fmt", "yuv420p"});
        // This flag belongs to the MP4 and MOV writer: it moves the index to the front so playback
        // can begin before the whole file has arrived. Matroska has no such option.
        if (!endsWith(".mkv")) args.insert(args.end(), {"-movflags", "+faststart"});
        return true;
    }
    if (endsWith(".webm")) {
        // For VP9 a bit rate of 0 makes -crf a constant quality target instead of a cap under a
        // bit rate.
        args.insert(args.end(), {"-c:v", "libvpx-vp9", "-b:v", "0", "-crf", "36", "-row-mt", "1", "-deadline", "realtime",
                                 "-pix_fmt", "yuv420p"});
        return true;
    }
    return false;
}

// ffmpeg reading frames from a pipe: started with a fixed argument vector, never through a shell.
struct Encoder {
    // In both fields -1 means nothing is held: no child to wait for, no pipe to close.
    pid_t pid = -1;
    int fd = -1;

    bool Start(const std::vector<std::string>& args) {
        int pipeFds[2];
        // Close-on-exec keeps the write end out of ffmpeg. If ffmpeg inherited it, its input would
        // still have an open writer after Finish closes ours, and it would wait forever for the
        // end of the stream. The copy that dup2 makes on descriptor 0 does not carry the flag, so
        // the read end survives there.
        if (::pipe2(pipeFds, O_CLOEXEC) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[0], 0);
        std::vector<char*> argv;
        // These pointers borrow the strings in args, which must stay unchanged until the spawn
        // returns.
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        // Searches PATH for argv[0]. Failure comes back as the returned error number, not through
        // errno.
        const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeFds[0]);
        if (rc != 0) {
            ::close(pipeFds[1]);
            pid = -1;
            return false;
        }
        fd = pipeFds[1];
        return true;
    }
    bool Write(const uint8_t* data, size_t size) {
        // One write may take only part of a frame, so the loop moves on by what was accepted. At
        // 1280x720 a frame is 1280 x 720 x 4 = 3,686,400 bytes.
        while (size > 0) {
            const ssize_t n = ::write(fd, data, size);
            if (n <= 0) return false;
            data += n;
            size -= size_t(n);
        }
        return true;
    }
    // Closes the pipe and waits: true when ffmpeg ended well.
    bool Finish() {
        // Closing comes before waiting: ffmpeg reads until the end of its input, so the other
        // order would leave each process waiting for the other.
        if (fd >= 0) ::close(fd);
        fd = -1;
        if (pid < 0) return false;
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0)
            if (errno != EINTR) return false;
        pid = -1;
        // Death by a signal counts as failure, as does any exit status other than 0.
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
};

// Packs the channels as 0xRRGGBB, so 1, 2, 3 becomes 0x010203. Each must fit in 8 bits or it would
// spill into its neighbour.
uint32_t Rgb(Color c) { return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b); }

}  // namespace

int VerbTimelapse(int argc, char** argv) {
    std::string turnsText = "300", outPath, fpsText = "30", sizeText = "1280x720";
    OptionValue(argc, argv, "--turns", turnsText);
    OptionValue(argc, argv, "--fps", fpsText);
    OptionValue(argc, argv, "--size", sizeText);
    int64_t turns = 0, fps = 0, width = 0, height = 0;
    const size_t x = sizeText.find('x');
    if (!ParseInt(turnsText, turns) || turns < 1 || turns > 100000) {
        std::fprintf(stderr, "conquest timelapse: --turns takes 1 to 100000, not \"%s\"\n", turnsText.c_str());
        return 2;
    }
    if (!ParseInt(fpsText, fps) || fps < 1 || fps > 240) {
        std::fprintf(stderr, "conquest timelapse: --fps takes 1 to 240, not \"%s\"\n", fpsText.c_str());
        return 2;
    }
    // The missing 'x' is tested first, since the substr calls rely on x being a real position;
    // "1280x720" splits at 4 into 1280 and 720. Both sides must be even because yuv420p stores
    // colour at half the width and half the height.
    if (x == std::string::npos || !ParseInt(sizeText.substr(0, x), width) || !ParseInt(sizeText.substr(x + 1), height) ||
        width < 64 || height < 64 || width > 7680 || height > 4320 || width % 2 || height % 2) {
        std::fprintf(stderr, "conquest timelapse: --size takes WIDTHxHEIGHT, even, 64x64 to 7680x4320, not \"%s\"\n",
                     sizeText.c_str());
        return 2;
    }
    std::vector<std::string> codec;
    // Settled before the game starts, so a wrong file ending fails at once and not after all the
    // turns have been played.
    if (!OptionValue(argc, argv, "--out", outPath) || !CodecArguments(outPath, codec)) {
        std::fprintf(stderr, "conquest timelapse: --out FILE must end in .mp4, .mkv, .mov or .webm\n");
        return 2;
    }
    VerbGame v;
    if (!StartVerbGame("timelapse", argc, argv, v)) return v.exitCode;
    GameScript& g = v.g();
    BeginSelfPlay(g, v.selectedID);

    const auto t0 = std::chrono::steady_clock::now();
    // The whole game is played first; the film is then drawn from the history it left behind, not
    // from the live world.
    for (int64_t t = 0; t < turns; ++t) PlayTurn(g, false);
    const auto t1 = std::chrono::steady_clock::now();
    const WorldHistory& history = g.history;

    WorldFilm film(v.map, int(width), int(height));
    if (!film.Ok()) {
        std::fprintf(stderr, "conquest timelapse: no film drawing (%s)\n",
#if CONQUEST_CAIRO
                     "Cairo could not make the picture"
#else
                     "built without Cairo: install libcairo2-dev (scripts/install-deps) and rebuild"
#endif
        );
        return 1;
    }
    // Raw frames carry no header, so the pixel format, size and rate must be given before -i,
    // where they describe the input. They have to agree with what WorldFilm draws, or ffmpeg would
    // cut the stream into frames at the wrong places. An existing output file is replaced because
    // of -y.
    std::vector<std::string> args = {"ffmpeg", "-hide_banner", "-loglevel", "error", "-nostats", "-y",
                                     "-f", "rawvideo", "-pix_fmt", "bgra", "-s", std::to_string(width) + "x" + std::to_string(height),
                                     "-framerate", std::to_string(fps), "-i", "pipe:0", "-an"};
    args.insert(args.end(), codec.begin(), codec.end());
    // Options after the input apply to the output. The same rate on both sides keeps one film
    // frame for each turn.
    args.insert(args.end(), {"-r", std::to_string(fps), outPath});
    ::signal(SIGPIPE, SIG_IGN);  // a failing ffmpeg shows as a failed write, not a killed host
    Encoder encoder;
    if (!encoder.Start(args)) {
        std::fprintf(stderr, "conquest timelapse: cannot start ffmpeg (install it: scripts/install-deps)\n");
        return 1;
    }

    std::vector<uint32_t> colours(kNationCount);
    for (int32_t n = 0; n < kNationCount; ++n) colours[size_t(n)] = Rgb(g.NationsColors[size_t(n)]);
    const int32_t me = g.MyColorIndex;
    HistoryCursor cursor(history);
    int32_t frames = 0;
    double drawSeconds = 0;
    bool written = true;
    // Both ends are included: a history from turn 0 to turn 300 makes 301 frames. A failed write
    // ends the loop early.
    for (int32_t t = history.FirstTurn(); t <= history.LastTurn() && written; ++t) {
        const auto d0 = std::chrono::steady_clock::now();
        // Seek comes before the reads of Regions() and Holders() below, so that the text and the
        // map show the same turn.
        cursor.Seek(t);
        FilmFrameText text;
        text.counter = TurnCounterText(t);
        text.date = TurnDateText(t);
        const int32_t mine = cursor.Regions()[size_t(me)];
        text.line = g.CountryName[size_t(me)] + ": " + std::to_string(mine) + (mine == 1 ? " region" : " regions");
        std::vector<int32_t> order;
        for (int32_t n = 0; n < kNationCount; ++n)
            if (cursor.Regions()[size_t(n)] > 0) order.push_back(n);
        // A stable sort leaves equal nations in index order, so ties do not shuffle the legend
        // between frames. With 12 regions for nation 3, 20 for 7 and 12 for 9, the order is 7, 3,
        // 9.
        std::stable_sort(order.begin(), order.end(),
                         [&](int32_t a, int32_t b) { return cursor.Regions()[size_t(a)] > cursor.Regions()[size_t(b)]; });
        for (size_t i = 0; i < order.size() && i < 5; ++i)
            text.legend.push_back({colours[size_t(order[i])], g.CountryName[size_t(order[i])] + "  " +
                                                                  std::to_string(cursor.Regions()[size_t(order[i])])});
        film.Draw(cursor.Holders(), colours, text);
        // Taken before the write, which can block while ffmpeg catches up, so this total is
        // drawing time alone.
        drawSeconds += Seconds(d0, std::chrono::steady_clock::now());
        written = encoder.Write(film.Pixels(), film.FrameBytes());
        frames += written;
    }
    // Called even after a failed write, so that the pipe is closed and the child waited for. Its
    // result matters after good writes too, because ffmpeg can still fail while completing the
    // file.
    const bool encoded = encoder.Finish();
    const auto t2 = std::chrono::steady_clock::now();
    if (!written || !encoded) {
        std::fprintf(stderr, "conquest timelapse: ffmpeg could not write %s\n", outPath.c_str());
        return 1;
    }
    std::printf("%s: %d frames at %lld fps (%.1f s of film), %dx%d; %s\n", outPath.c_str(), frames, (long long)fps,
                double(frames) / double(fps), int(width), int(height),
                FilmCaption(g, me, history.FirstTurn(), history.LastTurn(), history).c_str());
    // The drawing and encoding span runs from the last turn played to ffmpeg's exit, so it
    // includes the setup and the drawing time given before it.
    std::printf("played %lld turns in %.2f s; drew %d frames in %.2f s; drawing and encoding took %.2f s; %.2f s in all\n",
                (long long)turns, Seconds(t0, t1), frames, drawSeconds, Seconds(t1, t2), Seconds(t0, t2));
    return 0;
}

}  // namespace conquest
