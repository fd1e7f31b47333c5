#include "tools/playtest/PlaytestWorkers.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace playtest {

namespace {

std::string temporaryFile() {
    const char* folder = std::getenv("TMPDIR");
    std::string path = std::string(folder && *folder ? folder : "/tmp") + "/orchard-playtest-games-XXXXXX";
    const int fd = mkstemp(path.data());
    if (fd < 0) {
        return std::string();
    }
    close(fd);
    return path;
}

// One result as "index status outLength errLength\n", a line of its outcome, then both texts.
void writeResult(std::FILE* file, std::size_t index, const GameResult& result) {
    std::fprintf(file, "%zu %d %zu %zu\n", index, result.status, result.out.size(), result.err.size());
    const GameOutcome& o = result.outcome;
    std::fprintf(file, "%d %lld %d %d %d %d %d %d %a %d", o.level, static_cast<long long>(o.seed),
                 o.played ? 1 : 0, o.won ? 1 : 0, o.stars, o.score, o.scorePercent, o.movesLeft,
                 o.gameSeconds, o.goalCount);
    for (std::size_t g = 0; g < 4; ++g) {
        std::fprintf(file, " %d %d", o.goalKinds[g], o.goalsMet[g] ? 1 : 0);
    }
    std::fputc('\n', file);
    std::fwrite(result.out.data(), 1, result.out.size(), file);
    std::fwrite(result.err.data(), 1, result.err.size(), file);
}

bool readOutcome(std::FILE* file, GameOutcome& o) {
    long long seed = 0;
    int played = 0;
    int won = 0;
    if (std::fscanf(file, "%d %lld %d %d %d %d %d %d %la %d", &o.level, &seed, &played, &won, &o.stars,
                    &o.score, &o.scorePercent, &o.movesLeft, &o.gameSeconds, &o.goalCount) != 10) {
        return false;
    }
    o.seed = seed;
    o.played = played != 0;
    o.won = won != 0;
    for (std::size_t g = 0; g < 4; ++g) {
        int met = 0;
        if (std::fscanf(file, "%d %d", &o.goalKinds[g], &met) != 2) {
            return false;
        }
        o.goalsMet[g] = met != 0;
    }
    return std::fgetc(file) == '\n';
}

bool readText(std::FILE* file, std::size_t length, std::string& out) {
    out.resize(length);
    return length == 0 || std::fread(out.data(), 1, length, file) == length;
}

void readResults(const std::string& path, std::vector<GameResult>& results, std::vector<bool>& have) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        return;
    }
    std::size_t index = 0;
    int status = 0;
    std::size_t outLength = 0;
    std::size_t errLength = 0;
    while (std::fscanf(file, "%zu %d %zu %zu", &index, &status, &outLength, &errLength) == 4 &&
           std::fgetc(file) == '\n' && index < results.size()) {
        GameResult& result = results[index];
        result.status = status;
        if (!readOutcome(file, result.outcome) || !readText(file, outLength, result.out) ||
            !readText(file, errLength, result.err)) {
            break;
        }
        have[index] = true;
    }
    std::fclose(file);
}

// Plays the games of `order` over `workers` forked processes; worker w plays entries w, w + workers, ...
// so that long and short levels are spread evenly. False when a worker could not be started or
// stopped before it was done; the games it did not report stay without their result in `have`.
bool playRound(const std::vector<GameSpec>& games, const std::vector<std::size_t>& order, std::size_t workers,
               const GameSettings& settings, std::vector<GameResult>& results, std::vector<bool>& have) {
    std::fflush(nullptr); // nothing buffered is written twice by the children
    std::vector<std::string> files(workers);
    std::vector<pid_t> children(workers, -1);
    bool allDone = true;
    for (std::size_t w = 0; w < workers; ++w) {
        files[w] = temporaryFile();
        if (files[w].empty()) {
            allDone = false;
            continue;
        }
        const pid_t child = fork();
        if (child == 0) {
            std::FILE* out = std::fopen(files[w].c_str(), "wb");
            if (!out) {
                _exit(1);
            }
            for (std::size_t k = w; k < order.size(); k += workers) {
                const std::size_t i = order[k];
                writeResult(out, i, PlaytestGame::play(games[i].level, games[i].seed, settings));
            }
            _exit(std::fclose(out) == 0 ? 0 : 1);
        }
        children[w] = child;
        if (child < 0) {
            allDone = false;
        }
    }
    for (std::size_t w = 0; w < workers; ++w) {
        if (children[w] > 0) {
            int status = 0;
            if (waitpid(children[w], &status, 0) != children[w] || !WIFEXITED(status) ||
                WEXITSTATUS(status) != 0) {
                allDone = false;
                if (WIFSIGNALED(status)) {
                    std::fprintf(stderr, "orchard-playtest: a worker process was stopped by signal %d\n",
                                 WTERMSIG(status));
                }
            }
            readResults(files[w], results, have);
        }
        if (!files[w].empty()) {
            std::remove(files[w].c_str());
        }
    }
    return allDone;
}

} // namespace

bool PlaytestWorkers::run(const std::vector<GameSpec>& games, int jobs, const GameSettings& settings,
                          const ResultHandler& handler) {
    const std::size_t workers = std::min(games.size(), static_cast<std::size_t>(std::max(jobs, 1)));
    if (workers <= 1) {
        for (std::size_t i = 0; i < games.size(); ++i) {
            handler(i, PlaytestGame::play(games[i].level, games[i].seed, settings));
        }
        return true;
    }

    std::vector<GameResult> results(games.size());
    std::vector<bool> have(games.size(), false);
    std::vector<std::size_t> order(games.size());
    for (std::size_t i = 0; i < games.size(); ++i) {
        order[i] = i;
    }
    bool allDone = playRound(games, order, workers, settings, results, have);
    // A worker that stopped early (it crashed, or was killed) leaves games unplayed: fresh workers
    // play them, for as long as each round gets further. Every game is played from a fresh session,
    // so a replayed game gives the result that a separate run gives. Once every game has its
    // result, the run counts as done; the stop itself was named on standard error.
    while (!allDone) {
        std::vector<std::size_t> missing;
        for (std::size_t i = 0; i < games.size(); ++i) {
            if (!have[i]) {
                missing.push_back(i);
            }
        }
        if (missing.empty() || missing == order) {
            break; // nothing left, or no worker got further: the games left are reported unplayed
        }
        std::fprintf(stderr, "orchard-playtest: fresh workers play the %zu games left unplayed\n",
                     missing.size());
        order = missing;
        allDone = playRound(games, order, std::min(workers, order.size()), settings, results, have);
    }
    for (std::size_t i = 0; i < games.size(); ++i) {
        if (!have[i]) {
            results[i] = GameResult{};
            results[i].status = 1;
            results[i].outcome.level = games[i].level;
            results[i].outcome.seed = games[i].seed;
            results[i].outcome.played = false;
            results[i].err = "orchard-playtest: level " + std::to_string(games[i].level) + " seed " +
                             std::to_string(games[i].seed) +
                             ": its worker process stopped before playing it\n";
        }
        handler(i, results[i]);
    }
    return allDone;
}

} // namespace playtest
