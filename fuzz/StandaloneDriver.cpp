// A mutation driver for builds without libFuzzer (GCC): it mutates the seed feeds with the
// changes a hostile feed would make (deep nesting, huge sizes, swapped types, missing members,
// bad UTF-8, random bytes) and hands each result to the fuzz target. Bounded by a number of runs
// and by seconds; the same seed gives the same inputs.
//
//   feed_fuzz [--runs N] [--seconds S] [--seed N] [FILE_OR_FOLDER ...]
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
std::size_t FeedFuzzAccepted();

namespace {

const char* const builtInSeeds[] = {
    R"({"feed":{"entry":[{"id":{"$t":"1"},"updated":{"$t":"x"},"category":[],"title":{"$t":"a"},"content":{"$t":"b"},"link":[],"gsx$pic":{"$t":"http://127.0.0.1/p.png"},"gsx$id":{"$t":"com.example.one"},"gsx$ios":{"$t":"1"},"gsx$on":{"$t":"TRUE"}}]}})",
    R"([1,-2.5e10,true,false,null,"\u00e9\ud83d\ude00",{"a":[{}]}])",
    "{}",
};

const char* const badUtf8[] = {"\xC3\x28", "\xED\xA0\x80", "\xF8\x88\x80\x80\x80",
                               "\xFF",     "\xE2\x82",     "\\ud800"};
const char* const values[] = {"0",  "-1", "1e999",    "true", "null",
                              "[]", "{}", "\"TRUE\"", "\"\"", "{\"$t\":5}"};

using Rng = std::mt19937_64;

std::size_t Pick(Rng& rng, std::size_t n) {
    return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
}

void Mutate(std::string& s, Rng& rng, const std::vector<std::string>& pool) {
    const std::size_t at = Pick(rng, s.size() + 1);
    switch (Pick(rng, 11)) {
    case 0: // flip bits
        if (!s.empty()) {
            s[Pick(rng, s.size())] ^= static_cast<char>(1u << Pick(rng, 8));
        }
        break;
    case 1: // a byte of any value
        s.insert(at, 1, static_cast<char>(Pick(rng, 256)));
        break;
    case 2: // cut a range
        s.erase(at, Pick(rng, 64));
        break;
    case 3: { // repeat a range
        const std::string part = s.substr(at, Pick(rng, 256));
        for (std::size_t n = Pick(rng, 8); n > 0; --n) {
            s.insert(at, part);
        }
        break;
    }
    case 4: { // deep nesting, often past the limit
        const std::size_t depth = Pick(rng, 120);
        const bool objects = Pick(rng, 2) == 0;
        std::string open;
        for (std::size_t i = 0; i < depth; ++i) {
            open += objects ? "{\"a\":" : "[";
        }
        s.insert(at, open + "1" + std::string(depth, objects ? '}' : ']'));
        break;
    }
    case 5: { // another type where a text was
        const auto quote = s.find('"', at);
        const auto end = quote == std::string::npos ? quote : s.find('"', quote + 1);
        if (end != std::string::npos) {
            s.replace(quote, end - quote + 1, values[Pick(rng, std::size(values))]);
        }
        break;
    }
    case 6: { // a member gone
        const auto comma = s.find(',', at);
        const auto next = comma == std::string::npos ? comma : s.find_first_of(",}]", comma + 1);
        if (next != std::string::npos) {
            s.erase(comma, next - comma);
        }
        break;
    }
    case 7: // bad UTF-8
        s.insert(at, badUtf8[Pick(rng, std::size(badUtf8))]);
        break;
    case 8: // cut short
        s.resize(at);
        break;
    case 9: // spliced with another input
        if (!pool.empty()) {
            const std::string& other = pool[Pick(rng, pool.size())];
            s = s.substr(0, at) + other.substr(Pick(rng, other.size() + 1));
        }
        break;
    case 10: // now and then, a text past the size limit
        if (Pick(rng, 64) == 0) {
            s.insert(at, std::string(300u << 10, ' '));
        }
        break;
    }
    if (s.size() > (1u << 20)) {
        s.resize(1u << 20);
    }
}

using Tree = nlohmann::ordered_json;

void Collect(Tree& node, std::vector<Tree*>& out) {
    out.push_back(&node);
    if (node.is_structured() && out.size() < 4096) {
        for (auto& child : node) {
            Collect(child, out);
        }
    }
}

// Changes that keep the text JSON, so that the walk behind the reader meets odd shapes: other
// types where texts were, members gone, deep nesting, long texts, many copies.
bool MutateTree(std::string& s, Rng& rng) {
    Tree tree = Tree::parse(s, nullptr, false);
    if (tree.is_discarded()) {
        return false;
    }
    for (std::size_t n = 1 + Pick(rng, 3); n > 0; --n) {
        std::vector<Tree*> nodes;
        Collect(tree, nodes);
        Tree& node = *nodes[Pick(rng, nodes.size())];
        switch (Pick(rng, 6)) {
        case 0:
            if (Tree value = Tree::parse(values[Pick(rng, std::size(values))], nullptr, false);
                !value.is_discarded()) {
                node = std::move(value);
            }
            break;
        case 1:
            if (node.is_object() && !node.empty()) {
                auto it = node.begin();
                std::advance(it, static_cast<std::ptrdiff_t>(Pick(rng, node.size())));
                node.erase(it);
            } else if (node.is_array() && !node.empty()) {
                node.erase(Pick(rng, node.size()));
            }
            break;
        case 2: {
            Tree deep = 1;
            for (std::size_t d = Pick(rng, 48); d > 0; --d) {
                deep = Pick(rng, 2) ? Tree::array({deep}) : Tree{{"$t", deep}};
            }
            node = deep;
            break;
        }
        case 3:
            node = std::string(Pick(rng, 4096), 'T');
            break;
        case 4:
            if (node.is_array() && !node.empty()) {
                const Tree copy = node[Pick(rng, node.size())];
                for (std::size_t c = Pick(rng, 32); c > 0; --c) {
                    node.push_back(copy);
                }
            }
            break;
        case 5:
            node = "TRUE";
            break;
        }
    }
    s = tree.dump();
    return true;
}

void LoadSeeds(const std::filesystem::path& p, std::vector<std::string>& pool) {
    std::error_code ec;
    if (std::filesystem::is_directory(p, ec)) {
        for (const auto& entry : std::filesystem::directory_iterator(p, ec)) {
            LoadSeeds(entry.path(), pool);
        }
        return;
    }
    std::ifstream in(p, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (in || in.eof()) {
        pool.push_back(text.str());
    }
}

} // namespace

int main(int argc, char** argv) {
    long runs = 100000;
    double seconds = 10;
    std::uint64_t seed = 1;
    std::vector<std::string> pool(std::begin(builtInSeeds), std::end(builtInSeeds));
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--runs" || arg == "--seconds" || arg == "--seed") && i + 1 < argc) {
            const char* v = argv[++i];
            if (arg == "--runs") {
                runs = std::strtol(v, nullptr, 10);
            } else if (arg == "--seconds") {
                seconds = std::strtod(v, nullptr);
            } else {
                seed = std::strtoull(v, nullptr, 10);
            }
        } else {
            LoadSeeds(arg, pool);
        }
    }
    const std::size_t seeds = pool.size();
    Rng rng(seed);
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::duration<double>(seconds);
    long done = 0;
    for (const std::string& s : pool) { // the seeds as they are, first
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
    }
    for (; done < runs && std::chrono::steady_clock::now() < end; ++done) {
        std::string input = pool[Pick(rng, pool.size())];
        // Half the time the shape changes and the text stays JSON; then, or else, bytes change.
        const bool shaped = Pick(rng, 2) == 0 && MutateTree(input, rng);
        for (std::size_t n = shaped ? (Pick(rng, 3) == 0 ? 1 : 0) : 1 + Pick(rng, 3); n > 0; --n) {
            Mutate(input, rng, pool);
        }
        const std::size_t acceptedBefore = FeedFuzzAccepted();
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
        if (FeedFuzzAccepted() > acceptedBefore && Pick(rng, 8) == 0 && input.size() < (64u << 10)) {
            // Keep some accepted mutants as starting points, within a bounded pool.
            if (pool.size() < seeds + 256) {
                pool.push_back(std::move(input));
            } else {
                pool[seeds + Pick(rng, 256)] = std::move(input);
            }
        }
    }
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("feed_fuzz: %ld mutated feeds in %.2f s (seed %llu), %zu accepted by the reader, no fault\n",
                done, took, static_cast<unsigned long long>(seed), FeedFuzzAccepted());
    return 0;
}
