/*
 * Walks the loaded libraries and has the kernel drop the code pages of those whose file name
 * starts with libLLVM. AfterFrame decides when: it counts frames down and starts a new count when
 * the number of built programs changes.
 */
#include "app/ShaderCompilerPages.h"

#include <cstring>

#ifdef __linux__
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace vantor {
namespace {

#ifdef __linux__
bool IsShaderCompiler(const char* path) {
    const char* slash = std::strrchr(path, '/');
    const char* file = slash ? slash + 1 : path;
    return std::strncmp(file, "libLLVM", 7) == 0;
}

// Text patched while loading (DT_TEXTREL) holds private changes that a release would
// throw away; such a library keeps its pages.
bool HasTextRelocations(const dl_phdr_info& info) {
    for (int i = 0; i < info.dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info.dlpi_phdr[i];
        if (ph.p_type != PT_DYNAMIC) continue;
        for (auto* d = reinterpret_cast<const ElfW(Dyn)*>(info.dlpi_addr + ph.p_vaddr); d->d_tag != DT_NULL; ++d) {
            if (d->d_tag == DT_TEXTREL) return true;
            if (d->d_tag == DT_FLAGS && (d->d_un.d_val & DF_TEXTREL)) return true;
        }
    }
    return false;
}

// Called by dl_iterate_phdr for each loaded object; returning 0 keeps the walk going, and data
// points to Release's byte total.
int ReleaseObject(dl_phdr_info* info, size_t, void* data) {
    if (!info->dlpi_name || !IsShaderCompiler(info->dlpi_name) || HasTextRelocations(*info)) return 0;
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        // Only code: writable segments and the relocated read-only data are the process's own.
        if (ph.p_type != PT_LOAD || !(ph.p_flags & PF_X) || (ph.p_flags & PF_W)) continue;
        // Rounds inwards to whole pages, so bytes next to the segment are not touched: with
        // 4096-byte pages, 0x1100 to 0x5200 becomes 0x2000 to 0x5000.
        uintptr_t start = (info->dlpi_addr + ph.p_vaddr + page - 1) & ~(page - 1);
        uintptr_t end = (info->dlpi_addr + ph.p_vaddr + ph.p_memsz) & ~(page - 1);
        if (end <= start) continue;
        if (madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED) == 0)
            *static_cast<size_t*>(data) += end - start;
    }
    return 0;
}
#endif

}  // namespace

size_t ShaderCompilerPages::Release() {
    size_t bytes = 0;
#ifdef __linux__
    dl_iterate_phdr(ReleaseObject, &bytes);
#endif
    return bytes;
}

bool ShaderCompilerPages::AfterFrame(int builtPrograms) {
    if (builtPrograms != lastBuilt) {
        lastBuilt = builtPrograms;
        framesLeft = kSettleFrames;
    }
    // A settle count of 1 reaches 0 in the same call, so a frame that built programs releases at
    // once.
    if (--framesLeft > 0) return false;
    framesLeft = kPeriodFrames;
    Release();
    return true;
}

}  // namespace vantor
