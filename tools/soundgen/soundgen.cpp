// soundgen: synthesises the game's background loop, a soft pad under a slow pentatonic melody with
// a gentle bass, into a 16-bit mono WAV. Every note is rendered into one circular buffer of
// exactly the loop's length, so release tails and echoes wrap round and the loop has no seam.
//
//   soundgen OUT.wav
#include <cmath>
#include <cstdint>
#include <cstdio>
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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen OUT.wav\n");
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
