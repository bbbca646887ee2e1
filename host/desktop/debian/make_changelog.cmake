# Build step: the Debian changelog of one package, as the package's doc folder holds it,
# compressed without a name or a time stamp, so that the same sources give the same bytes.
#   cmake -DPACKAGE=… -DVERSION=… -DMAINTAINER=… -DRELEASE_DATE=YYYY-MM-DD -DTEMPLATE=…
#         -DOUTPUT=…/changelog.gz -P make_changelog.cmake
execute_process(COMMAND date -u -R -d "${RELEASE_DATE} 00:00:00 UTC" OUTPUT_VARIABLE DATE
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
get_filename_component(dir ${OUTPUT} DIRECTORY)
set(plain ${dir}/changelog)
configure_file(${TEMPLATE} ${plain} @ONLY)
execute_process(COMMAND gzip -9 -n -f ${plain} COMMAND_ERROR_IS_FATAL ANY)
