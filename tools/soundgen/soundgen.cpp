// soundgen: synthesises the game's background loop, a soft pad under a slow pentatonic melody with
// a gentle bass, into a 16-bit mono WAV. Every note is rendered into one circular buffer of
// exactly the loop's length, so release tails and echoes wrap round and the loop has no seam.
//
//   soundgen OUT.wav                  the background loop
//   soundgen --effect NAME OUT.wav    a short effect: send, victory, defeat, turn, alliance
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kBpm = 76;
constexpr int kBars = 8;
constexpr double kPi = 3.14159265358979323846;

const double kBeat = 60.0 / kBpm;
const int kLength = int(std::lround(kBars * 4 * kBeat * kRate));

double Frequency(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

struct Note {
    double beat, beats;
    int midi;
};

// I - vi - IV - V in C, two bars each.
const int kChords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
const int kBass[4] = {48, 45, 41, 43};

const Note kMelody[] = {
    {0, 1, 76},  {1, 1, 79},   {2, 0.5, 81}, {2.5, 0.5, 79}, {3, 1, 76},                                 // C
    {4, 1, 74},  {5, 2, 76},   {7, 1, 67},                                                               // C
    {8, 1, 69},  {9, 1, 72},   {10, 1.5, 76}, {11.5, 0.5, 74},                                           // Am
    {12, 1, 72}, {13, 2, 69},                                                                            // Am
    {16, 1, 72}, {17, 1, 77},  {18, 1.5, 81}, {19.5, 0.5, 79},                                           // F
    {20, 1, 77}, {21, 1, 76},  {22, 2, 72},                                                              // F
    {24, 1, 74}, {25, 1, 79},  {26, 1, 83},  {27, 0.5, 81}, {27.5, 0.5, 79},                             // G
    {28, 1.5, 74}, {29.5, 0.5, 76}, {30, 1, 74}, {31, 1, 71},                                            // G
};

void AddAt(std::vector<double>& out, long index, double value) {
    long n = long(out.size());
    out[size_t(((index % n) + n) % n)] += value;
}

// A pad voice: three slightly detuned sines and a quiet octave, slow attack and release.
void Pad(std::vector<double>& out, double start, double seconds, int midi, double gain) {
    const double attack = 0.9, release = 1.8;
    const double f = Frequency(midi);
    const double detune[3] = {-0.004, 0.0, 0.004};
    const long first = long(start * kRate), count = long((seconds + release) * kRate);
    for (long i = 0; i < count; ++i) {
        double t = double(i) / kRate;
        double env = t < attack ? t / attack : 1.0;
        if (t > seconds) env *= std::exp(-(t - seconds) * 3.0 / release);
        double v = 0;
        for (double d : detune) v += std::sin(2 * kPi * f * (1 + d) * t);
        v = v / 3 + 0.15 * std::sin(2 * kPi * 2 * f * t) * (0.6 + 0.4 * std::sin(2 * kPi * 0.25 * t));
        AddAt(out, first + i, gain * env * v);
    }
}

// A soft bell: a sine with a fainter second partial, both fading.
void Bell(std::vector<double>& out, double start, double seconds, int midi, double gain) {
    const double f = Frequency(midi);
    const long first = long(start * kRate), count = long((seconds + 2.0) * kRate);
    for (long i = 0; i < count; ++i) {
        double t = double(i) / kRate;
        double env = std::min(1.0, t / 0.012) * std::exp(-t * 2.2);
        if (t > seconds) env *= std::exp(-(t - seconds) * 4.0);
        double v = std::sin(2 * kPi * f * t) + 0.25 * std::exp(-t * 4) * std::sin(2 * kPi * 2 * f * t) +
                   0.06 * std::exp(-t * 8) * std::sin(2 * kPi * 3 * f * t);
        AddAt(out, first + i, gain * env * v);
    }
}

void Bass(std::vector<double>& out, double start, double seconds, int midi, double gain) {
    const double f = Frequency(midi);
    const long first = long(start * kRate), count = long((seconds + 0.6) * kRate);
    for (long i = 0; i < count; ++i) {
        double t = double(i) / kRate;
        double env = std::min(1.0, t / 0.03) * std::exp(-t * 0.9);
        if (t > seconds) env *= std::exp(-(t - seconds) * 8.0);
        AddAt(out, first + i, gain * env * (std::sin(2 * kPi * f * t) + 0.2 * std::sin(2 * kPi * 2 * f * t)));
    }
}

// A feedback echo around the loop: a few passes settle the wrapped-round repeats.
void Echo(std::vector<double>& signal, double delaySeconds, double feedback, double mix) {
    const size_t n = signal.size(), d = size_t(delaySeconds * kRate);
    std::vector<double> wet(n, 0.0);
    for (int pass = 0; pass < 6; ++pass)
        for (size_t i = 0; i < n; ++i) wet[i] = signal[(i + n - d) % n] + feedback * wet[(i + n - d) % n];
    for (size_t i = 0; i < n; ++i) signal[i] += mix * wet[i];
}

// A one-pole low-pass, run twice round the loop so its state wraps too.
void Soften(std::vector<double>& signal, double cutoff) {
    const double a = 1 - std::exp(-2 * kPi * cutoff / kRate);
    double y = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (double& s : signal) {
            y += a * (s - y);
            if (pass == 1) s = y;
        }
}

void Put16(std::FILE* f, uint16_t v) { std::fputc(v & 0xff, f), std::fputc(v >> 8, f); }
void Put32(std::FILE* f, uint32_t v) { Put16(f, uint16_t(v & 0xffff)), Put16(f, uint16_t(v >> 16)); }

bool WriteWav(const char* path, const std::vector<int16_t>& samples) {
    std::FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    const uint32_t bytes = uint32_t(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f), Put32(f, 36 + bytes), std::fwrite("WAVEfmt ", 1, 8, f);
    Put32(f, 16), Put16(f, 1), Put16(f, 1), Put32(f, kRate), Put32(f, kRate * 2), Put16(f, 2), Put16(f, 16);
    std::fwrite("data", 1, 4, f), Put32(f, bytes);
    for (int16_t s : samples) Put16(f, uint16_t(s));
    return std::fclose(f) == 0;
}

// --- short effects: each its own buffer, nothing wraps round

// A struck tone that fades within `decay` seconds; `partials` adds a bell's brightness.
void Strike(std::vector<double>& out, double start, int midi, double gain, double decay, double partials) {
    const double f = Frequency(midi);
    const long first = long(start * kRate);
    for (long i = 0; first + i < long(out.size()); ++i) {
        const double t = double(i) / kRate;
        const double env = std::min(1.0, t / 0.006) * std::exp(-t * 5.0 / decay);
        const double v = std::sin(2 * kPi * f * t) + partials * std::exp(-t * 9) * std::sin(2 * kPi * 2.01 * f * t) +
                         0.5 * partials * std::exp(-t * 14) * std::sin(2 * kPi * 3.0 * f * t);
        out[size_t(first + i)] += gain * env * v;
    }
}

// Noise through a low-pass whose cutoff sweeps from `from` to `to` Hz: a rush of air.
void Whoosh(std::vector<double>& out, double seconds, double from, double to, double gain) {
    uint32_t state = 0x2545F491u;  // a fixed seed: the same bytes every bake
    double y1 = 0, y2 = 0;
    const long count = std::min(long(seconds * kRate), long(out.size()));
    for (long i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        const double noise = double(state >> 8) / double(1u << 24) * 2 - 1;
        const double t = double(i) / count;
        const double cutoff = from * std::pow(to / from, t);
        const double a = 1 - std::exp(-2 * kPi * cutoff / kRate);
        y1 += a * (noise - y1);
        y2 += a * (y1 - y2);
        const double env = std::sin(kPi * t) * std::sin(kPi * t);
        out[size_t(i)] += gain * env * y2 * 4;
    }
}

std::vector<double> Effect(const char* name, bool& known) {
    known = true;
    const std::string n = name;
    if (n == "send") {
        std::vector<double> out(size_t(0.45 * kRate), 0.0);
        Whoosh(out, 0.42, 300, 2600, 0.9);
        return out;
    }
    if (n == "victory") {  // a rising major arpeggio
        std::vector<double> out(size_t(1.1 * kRate), 0.0);
        const int notes[] = {72, 76, 79, 84};
        for (int k = 0; k < 4; ++k) Strike(out, 0.09 * k, notes[k], 0.3, 0.8, 0.35);
        return out;
    }
    if (n == "defeat") {  // a falling minor line over a low tone
        std::vector<double> out(size_t(1.1 * kRate), 0.0);
        const int notes[] = {67, 63, 60};
        for (int k = 0; k < 3; ++k) Strike(out, 0.14 * k, notes[k], 0.28, 0.7, 0.2);
        Strike(out, 0.28, 43, 0.35, 0.9, 0.0);
        return out;
    }
    if (n == "turn") {  // a soft low gong and a high bell
        std::vector<double> out(size_t(0.9 * kRate), 0.0);
        Strike(out, 0, 45, 0.45, 0.9, 0.5);
        Strike(out, 0.02, 81, 0.12, 0.5, 0.3);
        return out;
    }
    if (n == "alliance") {  // two bells a fifth apart, struck together, then the octave
        std::vector<double> out(size_t(1.0 * kRate), 0.0);
        Strike(out, 0, 67, 0.25, 0.8, 0.3);
        Strike(out, 0, 74, 0.22, 0.8, 0.3);
        Strike(out, 0.16, 79, 0.22, 0.7, 0.3);
        return out;
    }
    known = false;
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--effect") {
        bool known = false;
        std::vector<double> fx = Effect(argv[2], known);
        if (!known) {
            std::fprintf(stderr, "soundgen: no effect named %s (send, victory, defeat, turn, alliance)\n", argv[2]);
            return 2;
        }
        double peak = 0;
        for (double v : fx) peak = std::max(peak, std::fabs(v));
        const double scale = peak > 0 ? 0.7 / peak : 0;
        std::vector<int16_t> samples(fx.size());
        for (size_t i = 0; i < fx.size(); ++i) samples[i] = int16_t(std::lround(fx[i] * scale * 32767));
        if (!WriteWav(argv[3], samples)) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", argv[3]);
            return 1;
        }
        std::printf("%s: %.2f s at %d Hz\n", argv[3], double(fx.size()) / kRate, kRate);
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen OUT.wav | soundgen --effect NAME OUT.wav\n");
        return 2;
    }
    std::vector<double> pad(size_t(kLength), 0.0), lead(size_t(kLength), 0.0), low(size_t(kLength), 0.0);
    for (int c = 0; c < 4; ++c) {
        const double start = c * 8 * kBeat, seconds = 8 * kBeat;
        for (int midi : kChords[c]) Pad(pad, start, seconds, midi, 0.07);
        for (int half = 0; half < 4; ++half) Bass(low, start + half * 2 * kBeat, 1.8 * kBeat, kBass[c], 0.16);
    }
    for (const Note& n : kMelody) Bell(lead, n.beat * kBeat, n.beats * kBeat, n.midi, 0.16);
    Soften(pad, 1800);
    Echo(lead, 0.75 * kBeat, 0.35, 0.35);

    std::vector<double> mix(pad.size());
    double peak = 0;
    for (size_t i = 0; i < mix.size(); ++i) {
        mix[i] = pad[i] + lead[i] + low[i];
        peak = std::max(peak, std::fabs(mix[i]));
    }
    const double scale = peak > 0 ? 0.6 / peak : 0;  // leaves headroom; the game plays it at half volume
    std::vector<int16_t> samples(mix.size());
    for (size_t i = 0; i < mix.size(); ++i) samples[i] = int16_t(std::lround(mix[i] * scale * 32767));
    if (!WriteWav(argv[1], samples)) {
        std::fprintf(stderr, "soundgen: cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("%s: %.1f s at %d Hz\n", argv[1], double(kLength) / kRate, kRate);
    return 0;
}
