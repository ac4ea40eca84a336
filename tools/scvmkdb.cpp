// scvmkdb OUTPUT SCRIPT...: creates the database OUTPUT afresh from SQL scripts, so that no
// binary database is kept in the source tree.
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

bool readFile(const char* path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: scvmkdb OUTPUT SCRIPT...\n");
        return 2;
    }
    const std::string output = argv[1];
    // Work goes into OUTPUT.part, e.g. lookup.db.part, which is renamed onto OUTPUT only after
    // every script has run, so a failed run never leaves a half-built OUTPUT; a leftover .part is
    // removed first so tables are not added to it.
    const std::string temporary = output + ".part";
    std::remove(temporary.c_str());

    sqlite3* db = nullptr;
    if (sqlite3_open(temporary.c_str(), &db) != SQLITE_OK) {
        std::fprintf(stderr, "scvmkdb: cannot create %s: %s\n", temporary.c_str(),
                     sqlite3_errmsg(db));
        // sqlite3_open can hand back a handle even on failure, and its message is read before that
        // handle is closed.
        sqlite3_close(db);
        return 1;
    }
    // Scripts run in command-line order, each as a whole by sqlite3_exec; the first one that fails
    // stops the program with exit status 1, leaving the .part file behind.
    for (int i = 2; i < argc; ++i) {
        std::string script;
        if (!readFile(argv[i], script)) {
            std::fprintf(stderr, "scvmkdb: cannot read %s\n", argv[i]);
            sqlite3_close(db);
            return 1;
        }
        char* message = nullptr;
        if (sqlite3_exec(db, script.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            std::fprintf(stderr, "scvmkdb: %s: %s\n", argv[i], message ? message : "error");
            sqlite3_free(message);
            sqlite3_close(db);
            return 1;
        }
    }
    if (sqlite3_close(db) != SQLITE_OK) {
        std::fprintf(stderr, "scvmkdb: cannot close %s\n", temporary.c_str());
        return 1;
    }
    if (std::rename(temporary.c_str(), output.c_str()) != 0) {
        std::perror("scvmkdb: rename");
        return 1;
    }
    return 0;
}
