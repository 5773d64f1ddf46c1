# cmake -DSITE_DIR=<dir> -DFILES=<file;...> -DTEMPLATE=<file> -DOUTPUT=<file> -P DiceWebVersion.cmake
# Writes the site's service worker: each file it keeps with the SHA-256 of its contents, which the worker
# checks every copy against, and a version made of them all, so any change of the site makes a new version,
# and the same files always make the same one.

set(hashes "")
set(quoted "")
foreach(file IN LISTS FILES)
    file(SHA256 "${SITE_DIR}/${file}" hash)
    string(APPEND hashes "${file} ${hash}\n")
    list(APPEND quoted "'${file}': '${hash}'")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING "${version}" 0 16 DICE_SITE_VERSION)
list(JOIN quoted ", " DICE_SITE_FILES)
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
